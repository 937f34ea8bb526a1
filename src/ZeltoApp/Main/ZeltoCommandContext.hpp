#pragma once

#include <functional>

#include <QPointer>

#include "ZeltoApp/Main/MainViewModel.hpp"

namespace zelto {

// What a main window offers the menus while it is in front. An empty optional action means the
// window cannot do it now and its entry is disabled.
struct ZeltoCommandContext {
  using Action = std::function<void()>;

  QPointer<MainViewModel> viewModel;
  // The window's open panel, which takes documents, outlines and pictures alike.
  Action open;
  Action save;
  Action exportPart;
  Action slice;
  Action focusAssistant;
  Action measurePhoto;
  bool inspectorShown = false;
  Action toggleInspector;
  bool sidebarShown = true;
  Action toggleSidebar;
  bool toolbarShown = true;
  Action toggleToolbar;
};

}  // namespace zelto
