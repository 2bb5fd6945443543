#pragma once

// The names of the three titles: the built-in example's ("Известия",
// "Правда", "SPID-инфо") until the seller gives a title a name of their
// own. One rule says what a name may be, for the rename dialog and for the
// case files alike.
//
// A name keeps to the cell rule (document/CellText.h): no control
// character, no line or paragraph separator, no half of a surrogate pair.
// It is trimmed of blanks at either end; what is left is not empty, at most
// MaxCellLength UTF-16 units long, and differs from the other two titles'
// names, letter case aside. A name is refused, never cleaned: the rule
// says why. With the built-in names, for title 1 ("Правда"):
//
//   CheckTitleName("Труд", ...)            -> "Труд"
//   CheckTitleName("  Труд ", ...)         -> "Труд"          trimmed
//   CheckTitleName("Правда", ...)          -> "Правда"        its own name
//   CheckTitleName("Мир\u00a0новостей")    -> "Мир\u00a0новостей"
//   CheckTitleName("")                     -> fault "имя не может быть пустым"
//   CheckTitleName("   ")                  -> fault "имя не может быть пустым"
//   CheckTitleName("Тр\tуд")               -> fault "в имени недопустимый знак: …"
//   CheckTitleName(257 × "я")              -> fault "имя длиннее 256 знаков"
//   CheckTitleName("известия")             -> fault "другая газета уже называется «Известия»: …"
//
// A set of three names (CheckTitleNames) is good when each of them is, as
// the others stand; the names it gives are the trimmed ones.

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

inline constexpr int TitleNameCount = 3;
using TTitleNames = std::array<QString, TitleNameCount>;

// "Известия", "Правда", "SPID-инфо".
TTitleNames BuiltInTitleNames();

// What a name typed for title Title (0..2) among Names becomes: the name,
// or what is wrong with it (a Russian phrase without a final period).
struct TTitleName {
  QString Name;
  QString Fault;
  bool operator==(const TTitleName &) const = default;
};
TTitleName CheckTitleName(QStringView Text, const TTitleNames &Names, int Title);

// A set of names as a whole: the names, trimmed, or the first title whose
// name is wrong and why.
struct TTitleNamesCheck {
  std::optional<TTitleNames> Names;
  int Title = -1;
  QString Fault;
};
TTitleNamesCheck CheckTitleNames(const TTitleNames &Texts);
