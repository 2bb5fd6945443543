#include "ui/main/Titles.h"

TTitles::TTitles(QObject *Parent) : QObject(Parent), names_(BuiltInTitleNames()), builtIn_(names_) {}

QString TTitles::Name(int Title) const {
  return Title >= 0 && Title < TitleNameCount ? names_[static_cast<std::size_t>(Title)] : QString();
}

void TTitles::SetNames(const TTitleNames &Names) {
  if (Names == names_)
    return;
  names_ = Names;
  emit Changed();
}

void TTitles::Retranslate() {
  const TTitleNames BuiltIn = BuiltInTitleNames();
  TTitleNames Names = names_;
  for (std::size_t t = 0; t < Names.size(); ++t)
    if (Names[t] == builtIn_[t])
      Names[t] = BuiltIn[t];
  builtIn_ = BuiltIn;
  if (Names == names_ || !CheckTitleNames(Names).Names)
    return;
  const TTitleNames Before = names_;
  names_ = Names;
  emit Retranslated(Before);
}
