#include "ui/Titles.h"

TTitles::TTitles(QObject *Parent) : QObject(Parent), names_(BuiltInTitleNames()) {}

QString TTitles::Name(int Title) const {
  return Title >= 0 && Title < TitleNameCount ? names_[static_cast<std::size_t>(Title)] : QString();
}

void TTitles::SetNames(const TTitleNames &Names) {
  if (Names == names_)
    return;
  names_ = Names;
  emit Changed();
}
