#include <gtest/gtest.h>

#include <vector>

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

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

}  // namespace zelto::wheelZoomTests
