#include "ui/settings/Language.h"

#include "ui/settings/UserSettings.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace {

TLanguage Current = TLanguage::Russian;
// The translators in effect, owned by the application object.
QPointer<QTranslator> ProgramTranslator, QtTranslator;

void drop(QPointer<QTranslator> &Translator) {
  if (!Translator)
    return;
  QCoreApplication::removeTranslator(Translator);
  delete Translator;
}

} // namespace

QString LanguageCode(TLanguage Language) {
  return Language == TLanguage::English ? QStringLiteral("en") : QStringLiteral("ru");
}

std::optional<TLanguage> LanguageOfCode(const QString &Code) {
  if (Code == QStringLiteral("en"))
    return TLanguage::English;
  if (Code == QStringLiteral("ru"))
    return TLanguage::Russian;
  return std::nullopt;
}

TLanguage StartLanguage() {
  if (const std::optional<TLanguage> Chosen = LanguageOfCode(RememberedLanguage()))
    return *Chosen;
  return SystemLanguage();
}

TLanguage CurrentLanguage() { return Current; }

QLocale LanguageLocale() {
  return Current == TLanguage::English ? QLocale(QLocale::English, QLocale::UnitedStates)
                                       : QLocale(QLocale::Russian, QLocale::Russia);
}

bool SetLanguage(TLanguage Language) {
  // The new translators are loaded before the old ones go, so that the
  // windows are told of the change once the texts are all there.
  auto *Program = new QTranslator(QCoreApplication::instance());
  auto *Qt = new QTranslator(QCoreApplication::instance());
  bool Complete = true;
  if (Language == TLanguage::English) {
    Complete = Program->load(QStringLiteral(":/i18n/zapas_en.qm"));
  } else {
    Complete = Qt->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  }
  // The layers' below the windows first, so that the windows' texts come
  // last.
  Complete = InstallTextTranslations(Language) && Complete;
  drop(ProgramTranslator);
  drop(QtTranslator);
  Current = Language;
  for (QTranslator *Translator : {Program, Qt})
    if (!Translator->isEmpty())
      QCoreApplication::installTranslator(Translator);
  ProgramTranslator = Program->isEmpty() ? nullptr : Program;
  QtTranslator = Qt->isEmpty() ? nullptr : Qt;
  for (QTranslator *Translator : {Program, Qt})
    if (Translator->isEmpty())
      delete Translator;
  // Nothing installed or removed sends no LanguageChange of its own.
  if (!ProgramTranslator && !QtTranslator) {
    QEvent Change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &Change);
  }
  return Complete;
}

void ChooseLanguage(TLanguage Language) {
  RememberLanguage(LanguageCode(Language));
  SetLanguage(Language);
}

QString TextIn(TLanguage Language, const char *Context, const char *Source) {
  if (Language == TLanguage::English) {
    // Loaded once, and kept: it needs no application object.
    static const QTranslator *const English = [] {
      auto *Translator = new QTranslator;
      if (!Translator->load(QStringLiteral(":/i18n/zapas_en.qm"))) {
        delete Translator;
        return static_cast<QTranslator *>(nullptr);
      }
      return Translator;
    }();
    if (English) {
      const QString Text = English->translate(Context, Source);
      if (!Text.isEmpty())
        return Text;
    }
  }
  return QString::fromUtf8(Source);
}
