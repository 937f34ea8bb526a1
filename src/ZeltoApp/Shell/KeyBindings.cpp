#include "ZeltoApp/Shell/KeyBindings.hpp"

#include <stdexcept>
#include <string>

#include "ZeltoApp/Viewport/ViewDirection.hpp"

namespace zelto {
namespace keyBindingsDetail {

QList<QKeySequence> keys(const char* portable) { return {QKeySequence(QString::fromLatin1(portable))}; }

// Ctrl+Alt and the side's digit in the menu order.
QList<QKeySequence> orientationKeys(ViewDirection direction) {
  return {QKeySequence(QStringLiteral("Ctrl+Alt+") +
                       QString::fromUtf8(keyEquivalent(direction).data(), qsizetype(keyEquivalent(direction).size())))};
}

std::vector<KeyBinding> makeBindings() {
  return {
      {Command::about, "about", {}},
      {Command::settings, "settings", keys("Ctrl+,")},
      {Command::quit, "quit", keys("Ctrl+Q")},
      {Command::newProject, "newProject", keys("Ctrl+N")},
      {Command::newWindow, "newWindow", keys("Ctrl+Alt+N")},
      {Command::open, "open", keys("Ctrl+O")},
      {Command::save, "save", keys("Ctrl+S")},
      {Command::importOutline, "importOutline", keys("Ctrl+Shift+I")},
      {Command::importImage, "importImage", {}},
      {Command::exportPart, "export", keys("Ctrl+E")},
      {Command::slice, "slice", keys("Ctrl+Shift+T")},
      {Command::closeWindow, "closeWindow", keys("Ctrl+W")},
      {Command::undo, "undo", {QKeySequence(QKeySequence::Undo)}},
      {Command::redo, "redo", {QKeySequence(QKeySequence::Redo)}},
      {Command::cut, "cut", {QKeySequence(QKeySequence::Cut)}},
      {Command::copy, "copy", {QKeySequence(QKeySequence::Copy)}},
      {Command::paste, "paste", {QKeySequence(QKeySequence::Paste)}},
      {Command::selectAll, "selectAll", {QKeySequence(QKeySequence::SelectAll)}},
      {Command::toggleSidebar, "toggleSidebar", keys("Ctrl+Alt+S")},
      // Ctrl+Alt+T opens a terminal on most desktops.
      {Command::toggleToolbar, "toggleToolbar", {}},
      {Command::toggleInspector, "toggleInspector", keys("Ctrl+Alt+I")},
      {Command::measurePhoto, "measurePhoto", keys("Ctrl+Shift+M")},
      {Command::viewPerspective, "viewPerspective", keys("Ctrl+1")},
      {Command::viewTop, "viewTop", keys("Ctrl+2")},
      {Command::viewSection, "viewSection", keys("Ctrl+3")},
      {Command::orientFront, "orientFront", orientationKeys(ViewDirection::front)},
      {Command::orientBack, "orientBack", orientationKeys(ViewDirection::back)},
      {Command::orientLeft, "orientLeft", orientationKeys(ViewDirection::left)},
      {Command::orientRight, "orientRight", orientationKeys(ViewDirection::right)},
      {Command::orientTop, "orientTop", orientationKeys(ViewDirection::top)},
      {Command::orientBottom, "orientBottom", orientationKeys(ViewDirection::bottom)},
      {Command::resetCamera, "resetCamera", keys("Ctrl+0")},
      {Command::toggleGrid, "toggleGrid", {}},
      {Command::toggleDimensions, "toggleDimensions", {}},
      {Command::toggleDrawing, "toggleDrawing", keys("Ctrl+Shift+D")},
      {Command::openDrawingWindow, "openDrawingWindow", {}},
      {Command::measure, "measure", {}},
      {Command::focusAssistant, "focusAssistant", keys("Ctrl+L")},
      // F1 is the desktop's help key; "?" needs Shift on most layouts.
      {Command::help, "help", {QKeySequence(QStringLiteral("Ctrl+?")), QKeySequence(Qt::Key_F1)}},
  };
}

}  // namespace keyBindingsDetail

const std::vector<KeyBinding>& keyBindings() {
  static const std::vector<KeyBinding> bindings = [] {
    std::vector<KeyBinding> made = keyBindingsDetail::makeBindings();
    for (std::size_t index = 0; index < made.size(); ++index) {
      if (static_cast<std::size_t>(made[index].command) != index) {
        throw std::logic_error("key bindings out of order at " + std::to_string(index));
      }
    }
    return made;
  }();
  return bindings;
}

const KeyBinding& keyBinding(Command command) { return keyBindings().at(static_cast<std::size_t>(command)); }

}  // namespace zelto
