#pragma once

#include <QApplication>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QSize>
#include <QTest>
#include <QWidget>

#include "ZeltoApp/Workspace/Inspector/ParameterPanel.hpp"
#include "ZeltoApp/Workspace/WorkspaceViewModel.hpp"

namespace zelto {

// The workspace's parameter panel in a scroll area filling `window`, the window shown at `size` and
// made active by hand (no window manager does it); null when the window never shows.
inline ParameterPanel* shownParameterPanel(QWidget& window, WorkspaceViewModel& workspace, QSize size) {
  auto* layout = new QHBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(&window);
  scroll->setWidgetResizable(true);
  auto* panel = new ParameterPanel(workspace, DisplayUnit::millimeters);
  scroll->setWidget(panel);
  layout->addWidget(scroll);
  window.resize(size);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return nullptr;
  QApplication::setActiveWindow(&window);
  return panel;
}

}  // namespace zelto
