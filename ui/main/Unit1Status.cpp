// The main window's status bar: the status line, and the progress of a
// running search (plans examined, a bar, the time left, a stop button).

#include "ui/main/Unit1.h"

#include "core/NumberText.h"
#include "ui/main/SearchJob.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Runs Resized whenever its parent widget changes size.
class TResizeWatch : public QObject {
public:
  TResizeWatch(QWidget *Watched, std::function<void()> Resized) : QObject(Watched), resized_(std::move(Resized)) {
    Watched->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject *, QEvent *Event) override {
    if (Event->type() == QEvent::Resize)
      resized_();
    return false;
  }

private:
  std::function<void()> resized_;
};

} // namespace

void TForm1::buildStatusBar() {
  statusLabel_ = new QLabel(statusBar_);
  statusLabel_->setTextFormat(Qt::PlainText);
  // A long message or progress line is cut, never widens the window.
  statusLabel_->setMinimumWidth(1);
  statusBar_->addWidget(statusLabel_, 1);
  progressLabel = new QLabel(statusBar_);
  progressLabel->setTextFormat(Qt::PlainText);
  progressLabel->setMinimumWidth(1);
  progressBar = new QProgressBar(statusBar_);
  progressBar->setRange(0, 1000);
  progressBar->setTextVisible(false);
  progressBar->setMaximumWidth(Scaled(40));
  stopButton = new QToolButton(statusBar_);
  // Its text before the bar takes its height: the bar is as high as the
  // highest of its widgets, shown or not.
  retranslateStatusBar();
  // Nothing of the progress takes the keyboard focus from the cell.
  stopButton->setFocusPolicy(Qt::NoFocus);
  progressBar->setFocusPolicy(Qt::NoFocus);
  connect(stopButton, &QToolButton::clicked, Search, &TSearchJob::Cancel);
  statusBar_->addPermanentWidget(progressLabel);
  statusBar_->addPermanentWidget(progressBar);
  statusBar_->addPermanentWidget(stopButton);
  for (QWidget *w : std::initializer_list<QWidget *>{progressLabel, progressBar, stopButton})
    w->hide();
  // The status line and the plan count share what the bar's width leaves.
  new TResizeWatch(statusBar_, [this] { QTimer::singleShot(0, this, &TForm1::balanceStatus); });

  // The search's progress, once the search has lasted.
  progressDelay_ = new QTimer(this);
  progressDelay_->setSingleShot(true);
  connect(progressDelay_, &QTimer::timeout, this, [this] {
    if (Search->Running())
      ShowProgress();
  });
  connect(Search, &TSearchJob::Progressed, this, &TForm1::UpdateProgress);
}

void TForm1::balanceStatus() {
  // While a search runs, the status line (what it is and how long it takes)
  // reads whole before the plan count does: the count gives up its room
  // first. The two share what the other widgets leave.
  if (!progressLabel->isVisible()) {
    progressLabel->setMaximumWidth(QWIDGETSIZE_MAX);
    return;
  }
  const int shared = statusLabel_->width() + progressLabel->width();
  const int wanted = statusLabel_->sizeHint().width();
  const int rest = std::max(1, shared - wanted);
  if (progressLabel->maximumWidth() != rest)
    progressLabel->setMaximumWidth(rest);
}

void TForm1::retranslateStatusBar() {
  stopButton->setText(tr("Прервать"));
  stopButton->setToolTip(tr("Прервать поиск (Esc)"));
}

void TForm1::showStatus(const QString &text) {
  statusLabel_->setText(text);
  statusLabel_->setToolTip(text); // the whole of it where the bar cuts it
}

QString TForm1::statusText() const { return statusLabel_->text(); }

void TForm1::startProgress() {
  searchClock_.start();
  progressDelay_->start(ProgressDelayMs);
}

void TForm1::ShowProgress() {
  for (QWidget *w : std::initializer_list<QWidget *>{progressLabel, progressBar, stopButton})
    w->show();
  UpdateProgress();
  QTimer::singleShot(0, this, &TForm1::balanceStatus);
}

void TForm1::UpdateProgress() {
  // The job says the counts moved on from the search's start; they show
  // once the progress does.
  if (!Search->Running() || progressLabel->isHidden())
    return;
  const double fraction = Search->Fraction();
  const double elapsed = static_cast<double>(searchClock_.elapsed()) / 1000;
  progressLabel->setText(
      tr("Проверено планов: %1 из %2")
          .arg(planCountText(Search->Examined(), Search->Side()), planCountText(Search->Total(), Search->Side())));
  progressBar->setValue(static_cast<int>(fraction * 1000));
  if (fraction <= 0)
    return;
  // At the speed measured so far; a search expected to run longer than a
  // minute says so from the first update on.
  const double left = elapsed * (1 - fraction) / fraction;
  const bool isLong = elapsed + left > LongSearchSeconds;
  showStatus((isLong ? tr("Долгий поиск: %1") : tr("Поиск: %1")).arg(timeLeftText(left)));
  QTimer::singleShot(0, this, &TForm1::balanceStatus);
}

void TForm1::endProgress() {
  progressDelay_->stop();
  for (QWidget *w : std::initializer_list<QWidget *>{progressLabel, progressBar, stopButton})
    w->hide();
}

QString TForm1::planCountText(uint64_t Count, qint64 Side) {
  if (Count == UINT64_MAX)
    return QString::number(Side) + QStringLiteral("³");
  // Digits in groups of three, set apart as the regional setting does it
  // beside the decimal separator the window writes.
  const QString digits = QString::number(Count);
  const QString gap = DecimalSeparator() == ',' ? QStringLiteral("\u00a0") : QStringLiteral(",");
  QString text;
  for (qsizetype i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0)
      text += gap;
    text += digits[i];
  }
  return text;
}

QString TForm1::timeLeftText(double Seconds) {
  if (!(Seconds >= 0) || !std::isfinite(Seconds) || Seconds > 365.0 * 24 * 3600)
    return tr("осталось больше года");
  if (Seconds < 1)
    return tr("осталось меньше секунды");
  const long long seconds = std::llround(Seconds);
  if (Seconds < 60)
    return tr("осталось около %1 с").arg(seconds);
  if (Seconds < 3600)
    return tr("осталось около %1 мин").arg(std::llround(Seconds / 60));
  if (Seconds < 2 * 24 * 3600)
    return tr("осталось около %1 ч").arg(std::llround(Seconds / 3600));
  return tr("осталось около %1 сут.").arg(std::llround(Seconds / (24 * 3600)));
}
