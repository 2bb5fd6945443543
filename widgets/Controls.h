#pragma once

// Placement of controls inside their parent, as the window's layout gives it:
// each control has design bounds and is either aligned to a side of its
// parent (taking the whole width or height there) or anchored to some of the
// parent's edges, keeping its distance to them as the parent resizes.
//
//   SetBounds(Box, 0, 0, 443, 92);  SetAlign(Box, TAlign::alTop);
//   SetBounds(Grid, 8, 15, 395, 69);
//   SetAnchors(Grid, akLeft | akTop | akRight | akBottom); // stretches with Box

class QWidget;

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

enum TAnchorKind : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = unsigned;

// Design position and size, relative to the parent's inner area (inside its
// border width). Sets the control there at once.
void SetBounds(QWidget *Control, int Left, int Top, int Width, int Height);
// Default: TAlign::alNone.
void SetAlign(QWidget *Control, TAlign Align);
// Default: akLeft | akTop. Distances are taken from the design bounds and the
// parent's size when the anchors are set.
void SetAnchors(QWidget *Control, TAnchors Anchors);
// The blank border inside Parent around its placed children.
void SetBorderWidth(QWidget *Parent, int Width);
