#include "ZeltoApp/Shell/KeyBindings.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "ZeltoApp/Viewport/ViewDirection.hpp"

namespace zelto::keyBindingsTests {

TEST(KeyBindingsTests, NoTwoCommandsShareAKeyOrAName) {
  std::map<QString, std::string> owners;
  std::set<std::string> names;
  for (const KeyBinding& binding : keyBindings()) {
    EXPECT_TRUE(names.insert(binding.objectName).second) << binding.objectName;
    for (const QKeySequence& key : binding.keys) {
      ASSERT_FALSE(key.isEmpty()) << binding.objectName;
      const QString portable = key.toString(QKeySequence::PortableText);
      const auto [owner, added] = owners.emplace(portable, binding.objectName);
      EXPECT_TRUE(added) << portable.toStdString() << " is taken by " << owner->second << " and " << binding.objectName;
    }
  }
}

TEST(KeyBindingsTests, KeysOfTheMenus) {
  const std::vector<std::pair<Command, QList<QKeySequence>>> rows = {
      {Command::newProject, {QKeySequence("Ctrl+N")}},
      {Command::newWindow, {QKeySequence("Ctrl+Alt+N")}},
      {Command::open, {QKeySequence("Ctrl+O")}},
      {Command::save, {QKeySequence("Ctrl+S")}},
      {Command::importOutline, {QKeySequence("Ctrl+Shift+I")}},
      {Command::importImage, {}},
      {Command::exportPart, {QKeySequence("Ctrl+E")}},
      {Command::slice, {QKeySequence("Ctrl+Shift+T")}},
      {Command::closeWindow, {QKeySequence("Ctrl+W")}},
      {Command::toggleSidebar, {QKeySequence("Ctrl+Alt+S")}},
      {Command::toggleToolbar, {}},
      {Command::toggleInspector, {QKeySequence("Ctrl+Alt+I")}},
      {Command::measurePhoto, {QKeySequence("Ctrl+Shift+M")}},
      {Command::viewPerspective, {QKeySequence("Ctrl+1")}},
      {Command::viewTop, {QKeySequence("Ctrl+2")}},
      {Command::viewSection, {QKeySequence("Ctrl+3")}},
      {Command::orientFront, {QKeySequence("Ctrl+Alt+1")}},
      {Command::orientBack, {QKeySequence("Ctrl+Alt+2")}},
      {Command::orientLeft, {QKeySequence("Ctrl+Alt+3")}},
      {Command::orientRight, {QKeySequence("Ctrl+Alt+4")}},
      {Command::orientTop, {QKeySequence("Ctrl+Alt+5")}},
      {Command::orientBottom, {QKeySequence("Ctrl+Alt+6")}},
      {Command::resetCamera, {QKeySequence("Ctrl+0")}},
      {Command::toggleDrawing, {QKeySequence("Ctrl+Shift+D")}},
      {Command::focusAssistant, {QKeySequence("Ctrl+L")}},
      {Command::help, {QKeySequence("Ctrl+?"), QKeySequence("F1")}},
      {Command::settings, {QKeySequence("Ctrl+,")}},
      {Command::quit, {QKeySequence("Ctrl+Q")}},
  };
  for (const auto& [command, keys] : rows) {
    EXPECT_EQ(keyBinding(command).keys, keys) << keyBinding(command).objectName;
  }
}

TEST(KeyBindingsTests, OrientationDigitsAreThePositionsInTheMenuOrder) {
  for (std::size_t index = 0; index < menuOrder.size(); ++index) {
    EXPECT_EQ(keyEquivalent(menuOrder[index]), std::to_string(index + 1));
  }
}

}  // namespace zelto::keyBindingsTests
