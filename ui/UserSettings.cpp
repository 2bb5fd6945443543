#include "ui/UserSettings.h"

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

void FitIntoScreen(QWidget *Window) {
  QScreen *Screen = Window->screen();
  if (!Screen)
    Screen = QGuiApplication::primaryScreen();
  if (!Screen)
    return;
  const QRect Area = Screen->availableGeometry();
  // The frame the window manager adds is not known before the window is
  // shown; the frame's size once it is, a usual title bar's before.
  const QRect Frame = Window->frameGeometry();
  const QRect Inner = Window->geometry();
  int FrameW = Frame.width() - Inner.width(), FrameH = Frame.height() - Inner.height();
  if (!Window->isVisible() || (FrameW == 0 && FrameH == 0)) {
    FrameW = std::max(FrameW, 8);
    FrameH = std::max(FrameH, 32);
  }
  const QSize Most(std::max(1, Area.width() - FrameW), std::max(1, Area.height() - FrameH));
  const QSize Size = Window->size().boundedTo(Most).expandedTo(Window->minimumSize().boundedTo(Most));
  if (Size != Window->size())
    Window->resize(Size);
  QPoint Place = Window->pos();
  Place.setX(std::clamp(Place.x(), Area.left(), std::max(Area.left(), Area.right() + 1 - Size.width() - FrameW)));
  Place.setY(std::clamp(Place.y(), Area.top(), std::max(Area.top(), Area.bottom() + 1 - Size.height() - FrameH)));
  if (Place != Window->pos())
    Window->move(Place);
}

void RestoreWindowPlace(QWidget *Window, const QString &Key) {
  const QByteArray Geometry = UserSettings()->value(placeKey(Key)).toByteArray();
  if (!Geometry.isEmpty())
    Window->restoreGeometry(Geometry);
  FitIntoScreen(Window);
}

void KeepWindowPlace(const QWidget *Window, const QString &Key) {
  UserSettings()->setValue(placeKey(Key), Window->saveGeometry());
}
