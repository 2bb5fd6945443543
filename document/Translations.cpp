#include "document/Translations.h"

#include "core/Texts.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTranslator>

#include <atomic>

namespace {

std::atomic<TLanguage> Current{TLanguage::Russian};
// The English in effect, none for the sources. Replaced only while no
// thread writes a text (InstallTextTranslations), and the one replaced is
// kept, so that a text taken from it stays valid.
std::atomic<QTranslator *> Installed{nullptr};

std::string Translate(const char *Context, const char *Source) { return LayerText(Context, Source).toStdString(); }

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
  bool Complete = true;
  QTranslator *English = nullptr;
  if (Language == TLanguage::English) {
    // Loaded once and kept until the process ends.
    static QTranslator *const Loaded = [] {
      auto *Translator = new QTranslator;
      if (Translator->load(QStringLiteral(":/i18n/zapasdocument_en.qm")))
        return Translator;
      delete Translator;
      return static_cast<QTranslator *>(nullptr);
    }();
    English = Loaded;
    Complete = English != nullptr;
  }
  // Where a program has an application object, Qt's own translation
  // (QCoreApplication::translate) gives these texts as well.
  static QPointer<QCoreApplication> InstalledIn;
  if (InstalledIn && Installed.load())
    QCoreApplication::removeTranslator(Installed.load());
  InstalledIn = QCoreApplication::instance();
  if (InstalledIn && English)
    QCoreApplication::installTranslator(English);
  Installed.store(English);
  Current.store(Language);
  SetTextTranslator(&Translate);
  return Complete;
}

QString LayerText(const char *Context, const char *Source, const char *Disambiguation, int N) {
  QString Text;
  if (const QTranslator *English = Installed.load())
    Text = English->translate(Context, Source, Disambiguation, N);
  if (Text.isNull())
    Text = QString::fromUtf8(Source);
  if (N >= 0)
    Text.replace(QStringLiteral("%n"), QString::number(N));
  return Text;
}

TLanguage TextLanguage() { return Current.load(); }

QLocale TextLocale() {
  return TextLanguage() == TLanguage::English ? QLocale(QLocale::English, QLocale::UnitedStates)
                                              : QLocale(QLocale::Russian, QLocale::Russia);
}
