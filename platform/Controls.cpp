#include "platform/Controls.h"

#include <QEvent>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

// Keeps the placed children of one parent where their alignment and anchors
// say, whenever the parent changes size. A child object of the parent.
class Placement : public QObject {
public:
  explicit Placement(QWidget *parent) : QObject(parent), parent_(parent) {
    setObjectName(QStringLiteral("zapas_placement"));
    parent->installEventFilter(this);
  }

  struct Child {
    QPointer<QWidget> widget;
    QRect design;
    TAlign align = TAlign::alNone;
    TAnchors anchors = akLeft | akTop;
    int parentWidth = 0;  // inner width when the anchors were taken
    int parentHeight = 0; // inner height when the anchors were taken
  };

  static Placement *of(QWidget *parent) {
    auto *p = parent->findChild<Placement *>(QStringLiteral("zapas_placement"), Qt::FindDirectChildrenOnly);
    return p ? p : new Placement(parent);
  }

  Child &child(QWidget *w) {
    for (Child &c : children_)
      if (c.widget == w)
        return c;
    Child c;
    c.widget = w;
    c.design = w->geometry().translated(-border_, -border_);
    c.parentWidth = innerWidth();
    c.parentHeight = innerHeight();
    children_.push_back(c);
    return children_.back();
  }

  void takeDistances(Child &c) {
    c.parentWidth = innerWidth();
    c.parentHeight = innerHeight();
  }

  void setBorder(int width) {
    border_ = width;
    arrange();
  }

  void arrange() {
    QRect free(border_, border_, innerWidth(), innerHeight());
    // Aligned controls take their side in the order top, bottom, left,
    // right, and the client control what is left.
    for (TAlign side : {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight}) {
      for (Child &c : children_) {
        if (!c.widget || c.align != side)
          continue;
        const int h = std::min(c.design.height(), std::max(free.height(), 0));
        const int w = std::min(c.design.width(), std::max(free.width(), 0));
        switch (side) {
        case TAlign::alTop:
          c.widget->setGeometry(free.left(), free.top(), free.width(), h);
          free.setTop(free.top() + h);
          break;
        case TAlign::alBottom:
          c.widget->setGeometry(free.left(), free.bottom() + 1 - h, free.width(), h);
          free.setBottom(free.bottom() - h);
          break;
        case TAlign::alLeft:
          c.widget->setGeometry(free.left(), free.top(), w, free.height());
          free.setLeft(free.left() + w);
          break;
        default:
          c.widget->setGeometry(free.right() + 1 - w, free.top(), w, free.height());
          free.setRight(free.right() - w);
          break;
        }
      }
    }
    for (Child &c : children_) {
      if (!c.widget)
        continue;
      if (c.align == TAlign::alClient) {
        c.widget->setGeometry(free.left(), free.top(), std::max(free.width(), 0), std::max(free.height(), 0));
      } else if (c.align == TAlign::alNone) {
        c.widget->setGeometry(anchored(c));
      }
    }
  }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == parent_ && event->type() == QEvent::Resize)
      arrange();
    return false;
  }

private:
  int innerWidth() const { return std::max(parent_->width() - 2 * border_, 0); }
  int innerHeight() const { return std::max(parent_->height() - 2 * border_, 0); }

  QRect anchored(const Child &c) const {
    const int rightGap = c.parentWidth - (c.design.left() + c.design.width());
    const int bottomGap = c.parentHeight - (c.design.top() + c.design.height());
    int left = c.design.left(), width = c.design.width();
    if ((c.anchors & akLeft) && (c.anchors & akRight))
      width = std::max(innerWidth() - left - rightGap, 0);
    else if (c.anchors & akRight)
      left = innerWidth() - rightGap - width;
    int top = c.design.top(), height = c.design.height();
    if ((c.anchors & akTop) && (c.anchors & akBottom))
      height = std::max(innerHeight() - top - bottomGap, 0);
    else if (c.anchors & akBottom)
      top = innerHeight() - bottomGap - height;
    return {left + border_, top + border_, width, height};
  }

  QWidget *parent_;
  int border_ = 0;
  std::vector<Child> children_;
};

Placement *placementOf(QWidget *control) {
  QWidget *parent = control->parentWidget();
  return parent ? Placement::of(parent) : nullptr;
}

} // namespace

void SetBounds(QWidget *Control, int Left, int Top, int Width, int Height) {
  Placement *p = placementOf(Control);
  if (!p) {
    Control->setGeometry(Left, Top, Width, Height);
    return;
  }
  auto &c = p->child(Control);
  c.design = QRect(Left, Top, Width, Height);
  p->takeDistances(c);
  p->arrange();
}

void SetAlign(QWidget *Control, TAlign Align) {
  if (Placement *p = placementOf(Control)) {
    p->child(Control).align = Align;
    p->arrange();
  }
}

void SetAnchors(QWidget *Control, TAnchors Anchors) {
  if (Placement *p = placementOf(Control)) {
    auto &c = p->child(Control);
    c.anchors = Anchors;
    p->takeDistances(c);
    p->arrange();
  }
}

void SetBorderWidth(QWidget *Parent, int Width) { Placement::of(Parent)->setBorder(Width); }
