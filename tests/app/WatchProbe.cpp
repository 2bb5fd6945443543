// A Qt generic plugin that the desktop test loads into the real program
// (QT_QPA_GENERIC_PLUGINS=zapaswatch) to see what a user sees, without
// driving anything: each press of F12 prints the window's tables, its status
// line, where the keyboard focus is and whether the accessibility bridge is
// active; the end of the message loop prints
// "quit". Everything goes to standard output.

#include <QAbstractItemModel>
#include <QAccessible>
#include <QAbstractItemView>
#include <QApplication>
#include <QGenericPlugin>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QStringList>
#include <QWidget>

#include <cstdio>

namespace {

void print(const QString &line) {
  std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
  std::fflush(stdout);
}

// The cells of a table that are not captions, row by row.
QString cells(const QAbstractItemView *view) {
  const QAbstractItemModel *model = view->model();
  QStringList rows;
  for (int r = 0; r < model->rowCount(); ++r) {
    QStringList row;
    for (int c = 0; c < model->columnCount(); ++c)
      row << model->index(r, c).data().toString();
    rows << row.join(QLatin1Char('|'));
  }
  return rows.join(QLatin1Char(';'));
}

void snapshot() {
  print(QStringLiteral("snapshot"));
  for (QWidget *top : QApplication::topLevelWidgets()) {
    if (!top->isVisible())
      continue;
    for (const QAbstractItemView *view : top->findChildren<QAbstractItemView *>())
      if (!view->accessibleName().isEmpty())
        print(QStringLiteral("table %1: %2").arg(view->accessibleName(), cells(view)));
    for (const QStatusBar *bar : top->findChildren<QStatusBar *>())
      for (const QLabel *label : bar->findChildren<QLabel *>())
        if (label->isVisible() && !label->text().isEmpty())
          print(QStringLiteral("status %1").arg(label->text()));
  }
  QString focus;
  for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
    if (qobject_cast<QAbstractItemView *>(w)) {
      focus = w->accessibleName();
      break;
    }
  print(QStringLiteral("focus %1").arg(focus));
  // Whether an assistive technology's bridge (AT-SPI on a desktop) listens.
  print(QStringLiteral("accessibility %1").arg(QAccessible::isActive() ? QStringLiteral("on") : QStringLiteral("off")));
  print(QStringLiteral("end"));
}

class Watch : public QObject {
protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    // Once per key press: the press goes to the window first, then down to
    // the focus widget.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F12 &&
        watched == QApplication::focusWidget())
      snapshot();
    return false;
  }
};

} // namespace

class WatchProbe : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "WatchProbe.json")
public:
  QObject *create(const QString &, const QString &) override {
    auto *watch = new Watch;
    qApp->installEventFilter(watch);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { print(QStringLiteral("quit")); });
    return watch;
  }
};

#include "WatchProbe.moc"
