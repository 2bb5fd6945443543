#pragma once

// A picker of names (a combo box of titles, or of prices named after their
// titles) that shows each name whole: as wide as its longest name, however
// the names change, and narrower only where the screen is, each name
// whole in its tooltip.

class QComboBox;

// Call again each time the names change. Beside: the width of what stands
// on the picker's line in its window (its label), which the screen must
// leave room for.
void showNamesWhole(QComboBox *box, int beside = 0);
