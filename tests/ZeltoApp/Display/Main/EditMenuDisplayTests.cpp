// The "Édition" menu of a main window as a user reads it: after typing a value into a Gridfinity
// bin's field, its first two entries name the step they undo and redo.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include "ZeltoApp/Main/MainViewModel.hpp"
#include "ZeltoApp/Shell/CommandRouter.hpp"
#include "ZeltoApp/Shell/MainWindow.hpp"
#include "ZeltoApp/Shell/ZeltoApp.hpp"
#include "ZeltoApp/Support/StartedMainWindow.hpp"
#include "ZeltoApp/Workspace/Inspector/ParameterControls.hpp"
#include "ZeltoApp/Workspace/Inspector/ParameterPanel.hpp"
#include "ZeltoApp/Workspace/WorkspaceViewModel.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto::editMenuDisplayTests {

struct Entry {
  QString text;
  bool enabled;
  friend bool operator==(const Entry&, const Entry&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Entry& entry) {
    return out << entry.text.toStdString() << (entry.enabled ? "" : " (disabled)");
  }
};

// Opens "Édition" with a click on the menu bar and reads its first two entries.
std::vector<Entry> readEditMenu(QMainWindow& window, QMenu& menu) {
  QMenuBar& bar = *window.menuBar();
  QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(menu.menuAction()).center());
  if (!QTest::qWaitFor([&] { return menu.isVisible(); }, 5000)) return {};
  std::vector<Entry> entries;
  for (QAction* action : menu.actions().mid(0, 2)) entries.push_back({action->text(), action->isEnabled()});
  return entries;
}

// Chooses the entry of the open menu with a click; false when the menu stays open.
bool choose(QMenu& menu, int index) {
  QAction* action = menu.actions().at(index);
  QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
  return QTest::qWaitFor([&] { return !menu.isVisible(); }, 5000);
}

TEST(EditMenuDisplayTests, UndoAndRedoNameTheStepOfTheTypedValue) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ZeltoApp app(folder.filePath("projects.sqlite"));
  // No window manager gives the window the focus: the menus are told which window is in front.
  CommandRouter router(false);
  MainWindow window(app, router, {}, WindowStorage(), std::nullopt, startedMainWindow::stubOptions());
  ASSERT_TRUE(startedMainWindow::showUntilStarted(window));
  // Without a window manager the window is made active by hand.
  QApplication::setActiveWindow(&window);
  router.setFrontWindow(&window);
  auto* menu = window.menuBar()->findChild<QMenu*>(QStringLiteral("editMenu"));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(readEditMenu(window, *menu), (std::vector<Entry>{{"Annuler", false}, {"Rétablir", false}}));
  QTest::keyClick(menu, Qt::Key_Escape);

  window.viewModel()->browseTemplate(*TemplateRegistry::descriptor(TemplateID("gridfinity.bin")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.mainView()->workspaceView() != nullptr; }, 5000));
  WorkspaceView& view = *window.mainView()->workspaceView();
  ASSERT_TRUE(QTest::qWaitFor([&] { return view.isVisible(); }, 5000));
  auto* panel = qobject_cast<ParameterPanel*>(view.inspector()->panel());
  ASSERT_NE(panel, nullptr);
  auto* units = qobject_cast<IntegerField*>(panel->control("unitsX"));
  ASSERT_NE(units, nullptr);
  const std::optional<ParameterValue> before = view.workspace().values()["unitsX"];

  QLineEdit& field = *units->textField();
  QTest::mouseClick(&field, Qt::LeftButton, {}, field.rect().center());
  field.selectAll();
  QTest::keyClicks(&field, "3");
  QTest::keyClick(&field, Qt::Key_Tab);
  ASSERT_EQ(view.workspace().values()["unitsX"], ParameterValue::integer(3));
  const QString step = "Modifier « Cases en largeur »";
  EXPECT_EQ(readEditMenu(window, *menu),
            (std::vector<Entry>{{"Annuler " + step, true}, {"Rétablir", false}}));

  ASSERT_TRUE(choose(*menu, 0));
  EXPECT_EQ(view.workspace().values()["unitsX"], before);
  EXPECT_EQ(readEditMenu(window, *menu),
            (std::vector<Entry>{{"Annuler", false}, {"Rétablir " + step, true}}));

  ASSERT_TRUE(choose(*menu, 1));
  EXPECT_EQ(view.workspace().values()["unitsX"], ParameterValue::integer(3));
  EXPECT_EQ(field.text(), "3");
  EXPECT_EQ(readEditMenu(window, *menu),
            (std::vector<Entry>{{"Annuler " + step, true}, {"Rétablir", false}}));
  QTest::keyClick(menu, Qt::Key_Escape);
}

}  // namespace zelto::editMenuDisplayTests
