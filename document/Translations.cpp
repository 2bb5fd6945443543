#include "document/Translations.h"

#include "core/Texts.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTranslator>

#include <atomic>

namespace {

std::atomic<TLanguage> Current{TLanguage::Russian};
// The translator in effect, owned by the application object.
QPointer<QTranslator> Installed;

std::string Translate(const char *Context, const char *Source) {
  return QCoreApplication::translate(Context, Source).toStdString();
}

} // namespace

TLanguage DesktopLanguage(const QStringList &UiLanguages) {
  if (UiLanguages.isEmpty())
    return TLanguage::Russian;
  // "en", "en-US", "en_GB": the language before the region.
  const QString First = UiLanguages.front();
  const QString Language = First.left(First.indexOf(QRegularExpression(QStringLiteral("[-_]")))).toLower();
  return Language == QStringLiteral("en") ? TLanguage::English : TLanguage::Russian;
}

TLanguage SystemLanguage() { return DesktopLanguage(QLocale::system().uiLanguages()); }

bool InstallTextTranslations(TLanguage Language) {
  if (!QCoreApplication::instance()) {
    static int Argc = 1;
    static char Name[] = "zapas";
    static char *Argv[] = {Name, nullptr};
    static QCoreApplication *const Application = new QCoreApplication(Argc, Argv);
    (void)Application;
  }
  bool Complete = true;
  QTranslator *English = nullptr;
  if (Language == TLanguage::English) {
    English = new QTranslator(QCoreApplication::instance());
    Complete = English->load(QStringLiteral(":/i18n/zapasdocument_en.qm"));
    if (!Complete) {
      delete English;
      English = nullptr;
    }
  }
  if (Installed) {
    QCoreApplication::removeTranslator(Installed);
    delete Installed;
  }
  if (English)
    QCoreApplication::installTranslator(English);
  Installed = English;
  Current.store(Language);
  SetTextTranslator(&Translate);
  return Complete;
}

TLanguage TextLanguage() { return Current.load(); }

QLocale TextLocale() {
  return TextLanguage() == TLanguage::English ? QLocale(QLocale::English, QLocale::UnitedStates)
                                              : QLocale(QLocale::Russian, QLocale::Russia);
}
