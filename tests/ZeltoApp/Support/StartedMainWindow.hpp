#pragma once

#include <optional>

#include <gtest/gtest.h>

#include <QSize>
#include <QTest>
#include <QWidget>

#include "ZeltoApp/Main/MainView.hpp"
#include "ZeltoApp/Shell/MainWindow.hpp"
#include "ZeltoApp/Workspace/WorkspaceView.hpp"

namespace zelto::startedMainWindow {

// A real main window's options with a plain widget in place of the 3D viewport and nothing
// published of the open part.
inline MainWindow::Options stubOptions() {
  MainWindow::Options options;
  options.makeViewport = [](ViewportOrientation&) {
    return WorkspaceView::Viewport{new QWidget, [](ViewportInputs) {}, [] {}, {}, {}};
  };
  options.publishOpenPart = [](const std::optional<ZeltoDocument>&, bool) {};
  return options;
}

// Shows `window` at `size` and waits until it is on screen and its main view has started.
inline ::testing::AssertionResult showUntilStarted(MainWindow& window, QSize size = QSize(1280, 800)) {
  window.resize(size);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return ::testing::AssertionFailure() << "the window never showed";
  if (window.mainView() == nullptr) return ::testing::AssertionFailure() << "the window has no main view";
  if (!QTest::qWaitFor([&] { return window.mainView()->hasStarted(); }, 5000)) {
    return ::testing::AssertionFailure() << "the main view never started";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace zelto::startedMainWindow
