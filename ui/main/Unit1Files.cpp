// Case files that reach the main window from outside its menus: a file
// dropped onto the window or onto a cell's editor, and one named on the
// command line (OpenFile).

#include "ui/main/Unit1.h"

#include "ui/main/CaseDocument.h"
#include "ui/main/SearchJob.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

bool TForm1::OpenFile(const QString &Path) { return !Search->Running() && Document->Open(Path); }

namespace {
// The local file a drop carries, or nothing.
QString droppedFile(const QMimeData *data) {
  if (!data || !data->hasUrls())
    return {};
  for (const QUrl &url : data->urls())
    if (url.isLocalFile())
      return url.toLocalFile();
  return {};
}
} // namespace

void TForm1::dragEnterEvent(QDragEnterEvent *event) {
  if (!droppedFile(event->mimeData()).isEmpty() && !Search->Running())
    event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent *event) {
  const QString path = droppedFile(event->mimeData());
  if (path.isEmpty())
    return;
  event->acceptProposedAction();
  OpenFile(path);
}

// The cells' editors take dropped text; a dropped file opens instead.
bool TForm1::eventFilter(QObject *watched, QEvent *event) {
  switch (event->type()) {
  case QEvent::DragEnter:
  case QEvent::DragMove:
  case QEvent::Drop: {
    auto *drop = static_cast<QDropEvent *>(event);
    if (droppedFile(drop->mimeData()).isEmpty())
      break;
    if (event->type() == QEvent::Drop)
      dropEvent(drop);
    else if (!Search->Running())
      drop->acceptProposedAction();
    return true;
  }
  default: break;
  }
  return TForm::eventFilter(watched, event);
}
