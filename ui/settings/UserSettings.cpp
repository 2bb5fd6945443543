#include "ui/settings/UserSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

#include <algorithm>

namespace {

const QString FolderKey = QStringLiteral("dialogs/lastFolder");
const QString LanguageKey = QStringLiteral("language");

QString placeKey(const QString &Key) { return QStringLiteral("windows/%1/geometry").arg(Key); }

} // namespace

std::unique_ptr<QSettings> UserSettings() {
  return std::make_unique<QSettings>(QSettings::UserScope, QStringLiteral("zapas"), QStringLiteral("zapas"));
}

QString LastFolder() {
  const QString Folder = UserSettings()->value(FolderKey).toString();
  if (!Folder.isEmpty() && QFileInfo(Folder).isDir())
    return Folder;
  const QString Documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !Documents.isEmpty() && QFileInfo(Documents).isDir() ? Documents : QDir::homePath();
}

void RememberFolder(const QString &FilePath) {
  if (FilePath.isEmpty())
    return;
  UserSettings()->setValue(FolderKey, QFileInfo(FilePath).absolutePath());
}

QString RememberedLanguage() { return UserSettings()->value(LanguageKey).toString(); }

void RememberLanguage(const QString &Code) { UserSettings()->setValue(LanguageKey, Code); }

QRect FitFrame(const QRect &Frame, const QSize &Minimum, const QRect &Area) {
  const QSize Least = Minimum.boundedTo(Area.size());
  const QSize Size = Frame.size().boundedTo(Area.size()).expandedTo(Least);
  const int X = std::clamp(Frame.x(), Area.left(), std::max(Area.left(), Area.left() + Area.width() - Size.width()));
  const int Y = std::clamp(Frame.y(), Area.top(), std::max(Area.top(), Area.top() + Area.height() - Size.height()));
  return QRect(QPoint(X, Y), Size);
}

void FitIntoScreen(QWidget *Window) {
  QScreen *Screen = Window->screen();
  if (!Screen)
    Screen = QGuiApplication::primaryScreen();
  if (!Screen)
    return;
  // The frame the window manager adds is not known before the window is
  // shown; the frame's size once it is, a usual title bar's before.
  const QRect Inner = Window->geometry();
  QSize Extra = Window->frameGeometry().size() - Inner.size();
  if (!Window->isVisible() || Extra.isNull())
    Extra = Extra.expandedTo(QSize(8, 32));
  // A window's position is its frame's.
  const QRect Frame(Window->pos(), Inner.size() + Extra);
  const QRect Fitted = FitFrame(Frame, Window->minimumSize() + Extra, Screen->availableGeometry());
  const QSize Size = Fitted.size() - Extra;
  if (Size != Window->size())
    Window->resize(Size);
  if (Fitted.topLeft() != Window->pos())
    Window->move(Fitted.topLeft());
}

void RestoreWindowPlace(QWidget *Window, const QString &Key) {
  const QByteArray Geometry = UserSettings()->value(placeKey(Key)).toByteArray();
  if (!Geometry.isEmpty())
    Window->restoreGeometry(Geometry);
  FitIntoScreen(Window);
}

void PlaceAsShown(QWidget *Window, const QString &Key, bool &Placed) {
  if (!Placed)
    RestoreWindowPlace(Window, Key);
  else
    FitIntoScreen(Window);
  Placed = true;
}

void KeepWindowPlace(const QWidget *Window, const QString &Key) {
  UserSettings()->setValue(placeKey(Key), Window->saveGeometry());
}
