#pragma once

// The three titles' names in the window: the one place that holds them.
// The tables' captions, the status bar's names of cells, the details window
// with its charts and report, and the case files all ask it; the names
// follow the rule of document/TitleNames.h.

#include "document/TitleNames.h"

#include <QObject>
#include <QString>

class TTitles : public QObject {
  Q_OBJECT
public:
  // With the built-in names.
  explicit TTitles(QObject *Parent = nullptr);

  // The name of title 0..2; empty for any other number.
  QString Name(int Title) const;
  const TTitleNames &Names() const { return names_; }
  // Names must keep to the rule (CheckTitleNames); Changed comes when they
  // differ from the names held.
  void SetNames(const TTitleNames &Names);

  // The built-in names in the language now in effect (ui/settings/Language.h): a
  // title that had its built-in name takes the new one, a renamed one keeps
  // its own (and so do all three where the new names would repeat one of
  // them). Retranslated, with the names before, not Changed, comes then:
  // the tables as a document have not changed.
  void Retranslate();

signals:
  void Changed();
  void Retranslated(const TTitleNames &Before);

private:
  TTitleNames names_;
  TTitleNames builtIn_; // the built-in names in the language of names_
};
