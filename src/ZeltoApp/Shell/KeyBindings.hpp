#pragma once

#include <vector>

#include <QKeySequence>
#include <QList>

namespace zelto {

// Every command of the menus. The menus of all windows are built from this one list.
enum class Command {
  about,
  settings,
  quit,
  newProject,
  newWindow,
  open,
  save,
  importOutline,
  importImage,
  exportPart,
  slice,
  closeWindow,
  undo,
  redo,
  cut,
  copy,
  paste,
  selectAll,
  toggleSidebar,
  toggleToolbar,
  toggleInspector,
  measurePhoto,
  viewPerspective,
  viewTop,
  viewSection,
  orientFront,
  orientBack,
  orientLeft,
  orientRight,
  orientTop,
  orientBottom,
  resetCamera,
  toggleGrid,
  toggleDimensions,
  toggleDrawing,
  openDrawingWindow,
  measure,
  focusAssistant,
  help,
};

struct KeyBinding {
  Command command;
  // The action's object name, by which tests and screen readers find it.
  const char* objectName;
  QList<QKeySequence> keys;
};

// One row per command, in the order of the enumeration.
const std::vector<KeyBinding>& keyBindings();
const KeyBinding& keyBinding(Command command);

}  // namespace zelto
