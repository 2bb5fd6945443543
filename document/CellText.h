#pragma once

// What a cell may hold: the one rule for every way a text comes into a cell
// (typing, a paste of one cell or of a range, a case file, the kept tables)
// and for every text written to a case file.
//
// A cell text is at most MaxCellLength UTF-16 code units long (a character
// outside the Basic Multilingual Plane, such as "📰", counts two) and holds
// no control character (U+0000..U+001F, U+007F..U+009F: tabs, line breaks,
// NEL), no line or paragraph separator (U+2028, U+2029) and no half of a
// surrogate pair. Everything else (blanks, letters of any script, any
// punctuation) is allowed.
//
//   IsCellText("0,5")                    -> true
//   IsCellText("Известия «и» 📰")        -> true
//   IsCellText("")                       -> true
//   IsCellText("1\t2")                   -> false   a tab
//   IsCellText("a\u0085b")               -> false   NEL, a C1 control
//   IsCellText("a\u2028b")               -> false   a line separator
//   IsCellText(256 × "9")                -> true
//   IsCellText(257 × "9")                -> false   too long
//
// What a cell takes of any other text (CellTextOf): every tab, line break
// (LF, CR, CR LF as one, VT, FF, NEL, U+2028, U+2029) becomes a blank, every
// other control character and every half of a surrogate pair is dropped,
// and what is left is cut after MaxCellLength code units, never between
// the two halves of a pair:
//
//   CellTextOf("1\u00012\t3")            -> "12 3"       blanked, dropped
//   CellTextOf("a\r\nb\u2028c")          -> "a b c"      blanked
//   CellTextOf(5 000 000 × "9")          -> 256 × "9"    cut
//   CellTextOf(255 × "x" + "📰")         -> 255 × "x"    cut before the pair
//
// A pasted text loses one final line break first (every spreadsheet ends a
// copied cell with one):
//
//   PastedCellText("25\r\n")             -> "25"
//   PastedCellText("25\n\n")             -> "25 "
//
// 256 code units: a number text needs a few dozen at most (the longest
// FloatToStr writes, "-1,79769313486232E+308", has 22), which leaves room
// for blanks and a note typed beside a figure; a line edit lays out a text
// of that length in microseconds on every repaint of its caret, and a case
// file of every cell that long stays far below the readers' 4 MB limit.
// Reading, cleaning and cutting stop after the first character beyond the
// limit, so that a text of any length costs no more than its first few
// hundred characters.

#include <QString>
#include <QStringView>

inline constexpr qsizetype MaxCellLength = 256;

// Whether Text may be a cell's text as it is.
bool IsCellText(QStringView Text);
// Whether every character of Text may stand in a cell, whatever its length.
bool HasOnlyCellCharacters(QStringView Text);

// What a cell took of a text, and what had to go.
struct TCellText {
  QString Text;
  bool Blanked = false; // tabs or line breaks became blanks
  bool Dropped = false; // control characters or halves of pairs went
  bool Cut = false;     // the text was longer than the cell takes
  bool Changed() const { return Blanked || Dropped || Cut; }
  bool operator==(const TCellText &) const = default;
};

// Builds a cell's text from a text's characters one at a time, the way
// CellTextOf reads a whole text, for readers that find a cell's end
// themselves. Room is how long the text may grow: MaxCellLength, or less
// for a paste into a cell that keeps some of its text.
class TCellTextBuilder {
public:
  explicit TCellTextBuilder(qsizetype Room = MaxCellLength);
  // Takes the next character; false once a character that would stand in
  // the cell comes when the text is full (then the rest is cut, and more
  // characters change nothing).
  bool Add(QChar Ch);
  TCellText Finish();

private:
  void put(QChar Ch);
  TCellText taken_;
  qsizetype room_;
  QChar high_; // a high surrogate waiting for its low half
  bool afterCR_ = false;
  bool full_ = false;
};

TCellText CellTextOf(QStringView Text, qsizetype Room = MaxCellLength);
TCellText PastedCellText(QStringView Text, qsizetype Room = MaxCellLength);

// What the status bar says about a paste of InputLength code units that a
// cell took as Taken; empty when it took it whole.
QString CellTextNote(const TCellText &Taken, qsizetype InputLength);
// What the status bar says when a key finds the cell full.
QString CellFullNote();
