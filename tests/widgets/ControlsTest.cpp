// Placement of controls in their parent: anchors, alignment, the border
// width, and controls that go away.

#include "tests/support/GuiTestSupport.h"

#include "widgets/Controls.h"

#include <QTest>
#include <QWidget>

#include <memory>

class ControlsTest : public QObject {
  Q_OBJECT

private slots:
  // A 50 x 30 control at 10, 20 in a 200 x 100 parent, which then grows to
  // 300 x 160.
  void anchorsKeepTheDistancesToTheirEdges_data() {
    QTest::addColumn<unsigned>("anchors");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("left top") << unsigned(akLeft | akTop) << QRect(10, 20, 50, 30);
    QTest::newRow("right top") << unsigned(akRight | akTop) << QRect(110, 20, 50, 30);
    QTest::newRow("left right") << unsigned(akLeft | akRight | akTop) << QRect(10, 20, 150, 30);
    QTest::newRow("bottom") << unsigned(akLeft | akBottom) << QRect(10, 80, 50, 30);
    QTest::newRow("all four") << unsigned(akLeft | akTop | akRight | akBottom) << QRect(10, 20, 150, 90);
  }

  void anchorsKeepTheDistancesToTheirEdges() {
    QFETCH(unsigned, anchors);
    QWidget parent;
    parent.resize(200, 100);
    auto *control = new QWidget(&parent);
    SetBounds(control, 10, 20, 50, 30);
    SetAnchors(control, anchors);
    QCOMPARE(control->geometry(), QRect(10, 20, 50, 30));
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    parent.resize(300, 160);
    QTEST(control->geometry(), "expected");
    // Back to the design size, back to the design bounds.
    parent.resize(200, 100);
    QCOMPARE(control->geometry(), QRect(10, 20, 50, 30));
  }

  void alignedControlsTakeTheirSidesInsideTheBorder() {
    QWidget parent;
    parent.resize(212, 112);
    SetBorderWidth(&parent, 6);
    auto *top = new QWidget(&parent), *bottom = new QWidget(&parent), *client = new QWidget(&parent);
    SetBounds(top, 0, 0, 200, 30);
    SetBounds(bottom, 0, 70, 200, 20);
    SetBounds(client, 0, 30, 200, 40);
    SetAlign(top, TAlign::alTop);
    SetAlign(bottom, TAlign::alBottom);
    SetAlign(client, TAlign::alClient);
    QCOMPARE(top->geometry(), QRect(6, 6, 200, 30));
    QCOMPARE(bottom->geometry(), QRect(6, 86, 200, 20));
    QCOMPARE(client->geometry(), QRect(6, 36, 200, 50));
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    // Smaller than the design: the top keeps its height, the client goes
    // first, then the bottom is cut; the parent is held to no minimum.
    parent.resize(112, 52);
    QCOMPARE(parent.size(), QSize(112, 52));
    QCOMPARE(top->geometry(), QRect(6, 6, 100, 30));
    QCOMPARE(bottom->geometry(), QRect(6, 36, 100, 10));
    QCOMPARE(client->geometry(), QRect(6, 36, 100, 0));
  }

  void aDeletedControlLeavesThePlacement() {
    auto parent = std::make_unique<QWidget>();
    parent->resize(200, 100);
    auto *gone = new QWidget(parent.get());
    auto *kept = new QWidget(parent.get());
    SetBounds(gone, 0, 0, 10, 10);
    SetAnchors(gone, akLeft | akTop | akRight | akBottom);
    SetBounds(kept, 20, 0, 10, 10);
    SetAnchors(kept, akRight | akTop);
    delete gone;
    parent->show();
    QVERIFY(QTest::qWaitForWindowExposed(parent.get()));
    parent->resize(300, 100);
    QCOMPARE(kept->geometry(), QRect(120, 0, 10, 10));
  }
};

ZAPAS_GUI_TEST_MAIN(ControlsTest)
#include "ControlsTest.moc"
