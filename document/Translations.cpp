#include "document/Translations.h"

#include "core/Texts.h"

#include <QRegularExpression>
#include <QTranslator>

#include <atomic>

namespace {

std::atomic<TLanguage> Current{TLanguage::Russian};
// The English in effect, none for the sources. Replaced only while no
// thread writes a text (InstallTextTranslations), and the one replaced is
// kept, so that a text taken from it stays valid.
std::atomic<const QTranslator *> Installed{nullptr};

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
  const QTranslator *English = nullptr;
  if (Language == TLanguage::English) {
    // Loaded once and kept until the process ends.
    static const QTranslator *const Loaded = [] {
      auto *Translator = new QTranslator;
      if (Translator->load(QStringLiteral(":/i18n/zapasdocument_en.qm")))
        return static_cast<const QTranslator *>(Translator);
      delete Translator;
      return static_cast<const QTranslator *>(nullptr);
    }();
    English = Loaded;
    Complete = English != nullptr;
  }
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
