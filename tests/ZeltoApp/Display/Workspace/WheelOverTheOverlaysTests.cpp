// The wheel over the 3D view of a real main window, with the overlays floating over the view.

#include <gtest/gtest.h>

#include <cmath>

#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "ZeltoApp/Core/AppIdentity.hpp"
#include "ZeltoApp/Main/MainView.hpp"
#include "ZeltoApp/Main/MainViewModel.hpp"
#include "ZeltoApp/Shell/CommandRouter.hpp"
#include "ZeltoApp/Shell/MainWindow.hpp"
#include "ZeltoApp/Shell/SceneManager.hpp"
#include "ZeltoApp/Shell/ZeltoApp.hpp"
#include "ZeltoApp/Support/WheelTurns.hpp"
#include "ZeltoApp/Viewport/OrientationTriad.hpp"
#include "ZeltoApp/Viewport/ViewportCamera.hpp"
#include "ZeltoApp/Workspace/DrawingInset.hpp"
#include "ZeltoApp/Workspace/WorkspaceView.hpp"
#include "ZeltoDesignSystem/FloatingToolbar.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto::wheelOverTheOverlaysTests {

// The triad, the drawing inset, the size label and the floating toolbar (over its middle and over
// one of its buttons) take a good part of the view: a wheel notch over any of them zooms the view
// by the same step as over the view itself.
TEST(WheelOverTheOverlaysTests, ANotchOverEachOverlayZoomsAsOverTheBareView) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  AppIdentity::makeSettings()->remove(QStringLiteral("windows"));
  ZeltoApp app(folder.filePath("projects.sqlite"));
  CommandRouter router;
  SceneManager scenes(app, router, {}, {}, {});
  MainWindow* window = scenes.openMain();
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->viewModel(), nullptr);
  window->viewModel()->browseTemplate(*TemplateRegistry::descriptor(TemplateID("gridfinity.bin")));
  const auto view = [&] { return window->mainView()->workspaceView(); };
  ASSERT_TRUE(QTest::qWaitFor([&] { return view() && view()->drawingInset() && view()->sizeLabel(); }, 120000));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

  WorkspaceView& workspace = *view();
  QWidget& viewport = *workspace.viewportWidget();
  // A point of the view that no overlay covers.
  const QPoint bare(viewport.width() / 2, viewport.height() / 2);
  ASSERT_EQ(window->childAt(viewport.mapTo(window, bare)), &viewport);
  const auto zoomAfterANotch = [&](QWidget& over, QPoint at) {
    workspace.camera().setZoom(1);
    testing::turnWheelOver(over, {0, 120}, at);
    return workspace.camera().zoom();
  };
  const float overTheView = zoomAfterANotch(viewport, bare);
  EXPECT_FLOAT_EQ(overTheView, std::exp(0.1f));

  QWidget& toolbar = workspace.toolbar();
  QWidget* button = toolbar.findChild<ToolbarIconButton*>();
  ASSERT_NE(button, nullptr);
  const struct {
    const char* name;
    QWidget* overlay;
  } overlays[] = {
      {"triad", &workspace.triad()},
      {"drawing inset", workspace.drawingInset()},
      {"size label", workspace.sizeLabel()},
      {"toolbar", &toolbar},
      {"toolbar button", button},
  };
  for (const auto& overlay : overlays) {
    SCOPED_TRACE(overlay.name);
    const QPoint middle(overlay.overlay->width() / 2, overlay.overlay->height() / 2);
    ASSERT_TRUE(overlay.overlay->isVisible());
    ASSERT_NE(window->childAt(overlay.overlay->mapTo(window, middle)), &viewport);
    EXPECT_FLOAT_EQ(zoomAfterANotch(*overlay.overlay, middle), overTheView);
  }
}

}  // namespace zelto::wheelOverTheOverlaysTests
