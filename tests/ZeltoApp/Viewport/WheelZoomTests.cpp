#include <gtest/gtest.h>

#include <vector>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include "ZeltoApp/Support/WheelTurns.hpp"
#include "ZeltoApp/Viewport/WheelZoom.hpp"

namespace zelto::wheelZoomTests {

// Stands in for the OpenGL viewport: counts the clicks and scrolls that reach its own handlers. A
// scroll it leaves unhandled would go on to the widgets behind it.
class ViewportStandIn : public QWidget {
 public:
  int clicks = 0;
  int wheels = 0;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    ++clicks;
    event->accept();
  }
  void wheelEvent(QWheelEvent* event) override {
    ++wheels;
    event->ignore();
  }
};

// A window with the viewport beside a scroll area, as the workspace lays them out.
struct TestWindow {
  QWidget window;
  ViewportStandIn* viewport = new ViewportStandIn;
  QScrollArea* inspector = new QScrollArea;
  std::vector<float> steps;
  WheelZoom* zoom = nullptr;

  TestWindow() {
    auto* layout = new QHBoxLayout(&window);
    layout->addWidget(viewport);
    layout->addWidget(inspector);
    auto* content = new QWidget;
    content->setMinimumSize(200, 2000);
    inspector->setWidget(content);
    window.resize(600, 300);
    zoom = new WheelZoom(viewport, [this](float d) { steps.push_back(d); });
    window.show();
  }
};

// Sends one scroll to the middle of `target`; true when it was handled and accepted there, which
// ends its way through the window.
bool scroll(QWidget* target, QPoint pixelDelta, QPoint angleDelta) {
  const QPointF at(target->width() / 2.0, target->height() / 2.0);
  QWheelEvent event(at, target->mapToGlobal(at), pixelDelta, angleDelta, Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  const bool handled = QApplication::sendEvent(target, &event);
  return handled && event.isAccepted();
}

TEST(WheelZoomTests, StepsComeFromPixelsWhenGivenElseFromNotches) {
  struct Case {
    QPoint pixels;
    QPoint angle;
    float expected;
  };
  const Case cases[] = {
      {{}, {0, 120}, 0.1f},  {{}, {0, -240}, -0.2f}, {{0, 12}, {0, 120}, 0.12f},
      {{0, -3}, {}, -0.03f}, {{}, {120, 0}, 0},      {{5, 0}, {0, 120}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(WheelZoom::step(c.pixels, c.angle), c.expected);
  }
}

TEST(WheelZoomTests, ScrollsOverTheViewportZoomAndAreSwallowed) {
  TestWindow window;
  QScrollBar* bar = window.inspector->verticalScrollBar();

  EXPECT_TRUE(scroll(window.viewport, {}, {0, -120}));
  EXPECT_TRUE(scroll(window.viewport, {0, 12}, {0, 30}));
  EXPECT_TRUE(scroll(window.viewport, {}, {120, 0}));  // horizontal only: swallowed without a zoom
  EXPECT_EQ(window.steps, (std::vector<float>{-0.1f, 0.12f}));
  EXPECT_EQ(window.viewport->wheels, 0);
  EXPECT_EQ(bar->value(), 0);

  // A scroll over the inspector beside it still scrolls the inspector.
  EXPECT_TRUE(scroll(window.inspector->viewport(), {}, {0, -120}));
  EXPECT_GT(bar->value(), 0);
  EXPECT_EQ(window.steps.size(), 2U);

  // Without its reader, the viewport gets its scrolls again.
  delete window.zoom;
  scroll(window.viewport, {}, {0, -120});
  EXPECT_EQ(window.viewport->wheels, 1);
  EXPECT_EQ(window.steps.size(), 2U);
}

TEST(WheelZoomTests, OnlyTheViewportUnderThePointerZoomsAndClicksStillReachIt) {
  TestWindow first;
  TestWindow second;
  EXPECT_TRUE(scroll(second.viewport, {}, {0, 120}));
  EXPECT_TRUE(first.steps.empty());
  EXPECT_EQ(second.steps, (std::vector<float>{0.1f}));

  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), first.viewport->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(first.viewport, &press);
  EXPECT_EQ(first.viewport->clicks, 1);
}

// The viewport filling an area with overlays floating over it, as on the workspace's stage: a label
// that takes no scroll, and a list that scrolls itself. The inspector stands beside the area.
struct StageWindow {
  QWidget window;
  QWidget* area = new QWidget;
  ViewportStandIn* viewport = new ViewportStandIn;
  QLabel* label = new QLabel("40 × 30 × 20 mm");
  QScrollArea* list = new QScrollArea;
  QScrollArea* inspector = new QScrollArea;
  std::vector<float> steps;

  StageWindow() {
    auto* layout = new QHBoxLayout(&window);
    layout->addWidget(area, 1);
    layout->addWidget(inspector);
    viewport->setParent(area);
    label->setParent(area);
    list->setParent(area);
    for (QScrollArea* scrolling : {list, inspector}) {
      auto* content = new QWidget;
      content->setMinimumSize(100, 2000);
      scrolling->setWidget(content);
    }
    window.resize(700, 400);
    new WheelZoom(viewport, [this](float d) { steps.push_back(d); }, area);
    window.show();
    viewport->setGeometry(area->rect());
    label->setGeometry(16, 16, 160, 24);
    list->setGeometry(area->width() - 136, 16, 120, 120);
    label->raise();
    list->raise();
  }
};

TEST(WheelZoomTests, ScrollsOverTheOverlaysZoomUnlessTheOverlayScrollsItself) {
  StageWindow stage;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&stage.window));
  testing::turnWheelOver(*stage.viewport, {0, 120}, {stage.viewport->width() / 2, stage.viewport->height() - 20});
  testing::turnWheelOver(*stage.label, {0, 120});
  EXPECT_EQ(stage.steps, (std::vector<float>{0.1f, 0.1f}));
  EXPECT_EQ(stage.viewport->wheels, 0);

  testing::turnWheelOver(*stage.list->viewport(), {0, -120});
  EXPECT_GT(stage.list->verticalScrollBar()->value(), 0);
  testing::turnWheelOver(*stage.inspector->viewport(), {0, -120});
  EXPECT_GT(stage.inspector->verticalScrollBar()->value(), 0);
  EXPECT_EQ(stage.steps.size(), 2U) << "the list and the inspector keep their scrolls";
}

}  // namespace zelto::wheelZoomTests
