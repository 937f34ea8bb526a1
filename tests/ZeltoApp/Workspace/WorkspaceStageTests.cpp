#include <gtest/gtest.h>

#include "ZeltoApp/Workspace/WorkspaceStage.hpp"

namespace zelto::workspaceStageTests {

// A widget of a fixed natural size.
class Box : public QWidget {
 public:
  explicit Box(QSize hint) : hint_(hint) {}
  QSize sizeHint() const override { return hint_; }

 private:
  QSize hint_;
};

TEST(WorkspaceStageTests, TheTriadRisesAboveAToolbarThatLeavesItTooLittleRoom) {
  struct Case {
    double viewport;
    double toolbar;
    double lift;
  };
  const std::vector<Case> cases = {
      {600, 400, 44 + 8},                  // (600 − 400) × 0.5 = 100 < 148
      {800, 400, 0},                       // 200 ≥ 148
      {696, 400, 0},                       // exactly 148
      {695, 400, 52},     {300, 400, 52},  // a toolbar wider than the viewport
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.viewport);
    EXPECT_EQ(WorkspaceStage::triadLift(c.viewport, c.toolbar, 44), c.lift);
  }
}

TEST(WorkspaceStageTests, OverlaysSitInTheirCornersAndTheViewportFillsTheStage) {
  for (const int width : {600, 800}) {
    SCOPED_TRACE(width);
    WorkspaceStage stage;
    auto* viewport = new Box({10, 10});
    auto* topLeft = new Box({120, 30});
    auto* topRight = new Box({200, 140});
    auto* triad = new Box({90, 90});
    auto* toolbar = new Box({400, 44});
    stage.setViewport(viewport);
    stage.setTopLeft(topLeft);
    stage.setTopRight(topRight);
    stage.setTriad(triad);
    stage.setToolbar(toolbar);
    stage.resize(width, 500);
    stage.show();

    EXPECT_EQ(viewport->geometry(), QRect(0, 0, width, 500));
    EXPECT_EQ(topLeft->geometry(), QRect(16, 16, 120, 30));
    EXPECT_EQ(topRight->geometry(), QRect(width - 16 - 200, 16, 200, 140));
    EXPECT_EQ(toolbar->geometry(), QRect((width - 400) / 2, 500 - 16 - 44, 400, 44));
    const int lift = width == 600 ? 44 + 8 : 0;
    EXPECT_EQ(triad->geometry(), QRect(16, 500 - 16 - lift - 90, 90, 90));
    // The overlays are drawn over the viewport.
    EXPECT_EQ(stage.childAt(20, 20), topLeft);
  }
}

TEST(WorkspaceStageTests, ANewOverlayReplacesTheOldOneAndASizedOneUsesItsSizing) {
  WorkspaceStage stage;
  stage.resize(1000, 600);
  stage.show();
  QPointer<QWidget> first = new Box({50, 50});
  stage.setTopRight(first);
  stage.setTopRight(new Box({50, 50}), [](QSize area) { return QSize(area.width() * 3 / 10, 100); });
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(stage.topRight()->geometry(), QRect(1000 - 16 - 300, 16, 300, 100));
  stage.setTopRight(nullptr);
  EXPECT_EQ(stage.topRight(), nullptr);
}

}  // namespace zelto::workspaceStageTests
