#include "document/Translations.h"
#include "document/TitleNames.h"

#include "document/CellText.h"

TTitleNames BuiltInTitleNames() {
  return {LayerText("TitleNames", "Известия"), LayerText("TitleNames", "Правда"), LayerText("TitleNames", "SPID-инфо")};
}

TTitleName CheckTitleName(QStringView Text, const TTitleNames &Names, int Title) {
  if (!HasOnlyCellCharacters(Text))
    return {{},
            LayerText("TitleNames", "в имени недопустимый знак: имя пишется в одну строку, без табуляций и других "
                                    "управляющих знаков")};
  const QString Name = Text.trimmed().toString();
  if (Name.isEmpty())
    return {{}, LayerText("TitleNames", "имя не может быть пустым")};
  if (Name.size() > MaxCellLength)
    return {{}, LayerText("TitleNames", "имя длиннее %1 знаков").arg(MaxCellLength)};
  for (int Other = 0; Other < TitleNameCount; ++Other) {
    const QString OtherName = Names[static_cast<std::size_t>(Other)].trimmed();
    if (Other != Title && Name.compare(OtherName, Qt::CaseInsensitive) == 0)
      return {
          {},
          LayerText("TitleNames", "другая газета уже называется «%1»: имена газет должны различаться").arg(OtherName)};
  }
  return {Name, {}};
}

TTitleNamesCheck CheckTitleNames(const TTitleNames &Texts) {
  TTitleNames Names;
  for (int Title = 0; Title < TitleNameCount; ++Title) {
    TTitleName Checked = CheckTitleName(Texts[static_cast<std::size_t>(Title)], Texts, Title);
    if (!Checked.Fault.isEmpty())
      return {std::nullopt, Title, Checked.Fault};
    Names[static_cast<std::size_t>(Title)] = Checked.Name;
  }
  return {Names, -1, {}};
}
