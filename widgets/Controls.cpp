#include "widgets/Controls.h"

#include <QLayout>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The layout of a parent whose children are placed by their alignment and
// anchors. Qt's layout system runs it whenever the parent changes size and
// drops a child that is deleted; the placement itself is written here, as no
// Qt layout keeps design bounds and distances to the parent's edges: the box
// and grid layouts size their items from size hints, policies and spacing.
// The border width is the layout's contents margins.
class Placement : public QLayout {
public:
  explicit Placement(QWidget *parent) : QLayout(parent) {
    // The design bounds are relative to the whole parent, not to the
    // contents rectangle that a group box makes room for its caption in.
    parent->setAttribute(Qt::WA_LayoutOnEntireRect);
    // The parent keeps any size; a window is not held to a minimum.
    setSizeConstraint(QLayout::SetNoConstraint);
    setContentsMargins(0, 0, 0, 0);
  }
  ~Placement() override = default;

  struct Child {
    std::unique_ptr<QWidgetItem> item;
    QRect design;
    TAlign align = TAlign::alNone;
    TAnchors anchors = akLeft | akTop;
    int parentWidth = 0;  // inner width when the anchors were taken
    int parentHeight = 0; // inner height when the anchors were taken
  };

  static Placement *of(QWidget *parent) {
    if (auto *p = dynamic_cast<Placement *>(parent->layout()))
      return p;
    return new Placement(parent);
  }

  Child &child(QWidget *w) {
    for (Child &c : children_)
      if (c.item->widget() == w)
        return c;
    Child c;
    c.item = std::make_unique<QWidgetItem>(w);
    c.design = w->geometry().translated(-border(), -border());
    c.parentWidth = innerWidth();
    c.parentHeight = innerHeight();
    addChildWidget(w);
    children_.push_back(std::move(c));
    return children_.back();
  }

  void takeDistances(Child &c) {
    c.parentWidth = innerWidth();
    c.parentHeight = innerHeight();
  }

  void setBorder(int width) {
    setContentsMargins(width, width, width, width);
    arrange();
  }

  // Places every child now, for the parent's present size, and lets the
  // layout system place them again on every resize from now on.
  void arrange() {
    invalidate();
    activate();
  }

  void setGeometry(const QRect &rect) override {
    QLayout::setGeometry(rect);
    QRect free(border(), border(), innerWidth(), innerHeight());
    // Aligned controls take their side in the order top, bottom, left,
    // right, and the client control what is left.
    for (TAlign side : {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight}) {
      for (Child &c : children_) {
        if (c.align != side)
          continue;
        QWidget *w = c.item->widget();
        const int height = std::min(c.design.height(), std::max(free.height(), 0));
        const int width = std::min(c.design.width(), std::max(free.width(), 0));
        switch (side) {
        case TAlign::alTop:
          w->setGeometry(free.left(), free.top(), free.width(), height);
          free.setTop(free.top() + height);
          break;
        case TAlign::alBottom:
          w->setGeometry(free.left(), free.bottom() + 1 - height, free.width(), height);
          free.setBottom(free.bottom() - height);
          break;
        case TAlign::alLeft:
          w->setGeometry(free.left(), free.top(), width, free.height());
          free.setLeft(free.left() + width);
          break;
        default:
          w->setGeometry(free.right() + 1 - width, free.top(), width, free.height());
          free.setRight(free.right() - width);
          break;
        }
      }
    }
    for (Child &c : children_) {
      if (c.align == TAlign::alClient)
        c.item->widget()->setGeometry(free.left(), free.top(), std::max(free.width(), 0), std::max(free.height(), 0));
      else if (c.align == TAlign::alNone)
        c.item->widget()->setGeometry(anchored(c));
    }
  }

  // What the design asks for: the union of the design bounds.
  QSize sizeHint() const override {
    QRect all;
    for (const Child &c : children_)
      all |= c.design;
    return QSize(all.right() + 1 + 2 * border(), all.bottom() + 1 + 2 * border());
  }
  QSize minimumSize() const override { return {0, 0}; }

  void addItem(QLayoutItem *item) override {
    // Children join through SetBounds, SetAlign and SetAnchors only.
    delete item;
  }
  int count() const override { return static_cast<int>(children_.size()); }
  QLayoutItem *itemAt(int index) const override {
    return index >= 0 && index < count() ? children_[static_cast<size_t>(index)].item.get() : nullptr;
  }
  QLayoutItem *takeAt(int index) override {
    if (index < 0 || index >= count())
      return nullptr;
    const auto it = children_.begin() + index;
    QLayoutItem *item = it->item.release();
    children_.erase(it);
    return item;
  }

private:
  int border() const { return contentsMargins().left(); }
  int innerWidth() const { return std::max(parentWidget()->width() - 2 * border(), 0); }
  int innerHeight() const { return std::max(parentWidget()->height() - 2 * border(), 0); }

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
    return {left + border(), top + border(), width, height};
  }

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
