#include "ZeltoApp/Main/MainToolbar.hpp"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QButtonGroup>
#include <QPushButton>
#include <QSignalSpy>

#include "ZeltoApp/Main/MainViewModel.hpp"
#include "ZeltoApp/Support/MainWindowFakes.hpp"

namespace zelto::mainToolbarTests {

using mainWindowFakes::Window;

const char* const itemNames[] = {"newProject", "viewMode", "measurePhoto", "assistant", "inspector", "export", "slice"};

struct Toolbar {
  Toolbar() { toolbar.show(); }

  std::vector<bool> enabled() const {
    std::vector<bool> states;
    // The view picker is not an item that can be disabled: it shows or not.
    for (const char* name : itemNames) {
      if (std::string_view(name) != "viewMode") states.push_back(toolbar.action(name).isEnabled());
    }
    return states;
  }
  bool pickerShown() const { return toolbar.action("viewMode").isVisible(); }

  void openPart() {
    window.model->openTemplate(window.model->families().front().templates.front());
    window.settle();
  }

  Window window{MainViewModel::catalogue()};
  MainToolbar toolbar{*window.model};
};

TEST(MainToolbarTests, ItemsHaveTheirTitlesAndTooltipsInOrder) {
  Toolbar fixture;
  EXPECT_EQ(fixture.toolbar.objectName(), "zelto.main");
  EXPECT_FALSE(fixture.toolbar.isMovable());
  std::vector<QString> names;
  for (const QAction* item : fixture.toolbar.actions()) {
    if (!item->objectName().isEmpty()) names.push_back(item->objectName());
  }
  EXPECT_EQ(names, std::vector<QString>(std::begin(itemNames), std::end(itemNames)));

  struct Row {
    const char* name;
    const char* title;
    const char* tooltip;
  };
  const std::vector<Row> rows = {
      {"newProject", "Nouveau projet", "Nouveau projet (Ctrl+N)"},
      {"measurePhoto", "Mesurer par photo", "Mesurer un objet par photo, à côté d’une carte bancaire (Ctrl+Maj+M)"},
      {"assistant", "Écrire à l’assistant", "Écrire à l’assistant (Ctrl+L)"},
      {"inspector", "Paramètres", "Afficher ou masquer les paramètres (Ctrl+Alt+I)"},
      {"export", "Exporter", "Exporter en 3MF, STL ou schéma PDF (Ctrl+E)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(fixture.toolbar.action(row.name).text(), QString::fromUtf8(row.title));
    EXPECT_EQ(fixture.toolbar.action(row.name).toolTip(), QString::fromUtf8(row.tooltip));
  }
  EXPECT_EQ(fixture.toolbar.sliceButton().text(), "Trancher");
  EXPECT_EQ(fixture.toolbar.sliceButton().toolTip(),
            QString::fromUtf8("Ouvrir la pièce en 3MF dans le trancheur par défaut (Ctrl+Maj+T)"));
  EXPECT_TRUE(fixture.toolbar.sliceButton().isDefault());
  EXPECT_EQ(fixture.toolbar.widgetForAction(&fixture.toolbar.action("export"))->objectName(), "zelto.export");
  EXPECT_EQ(fixture.toolbar.widgetForAction(&fixture.toolbar.action("viewMode"))->toolTip(),
            "Vue de la pièce (Ctrl+1, Ctrl+2, Ctrl+3)");
  std::vector<QString> modes;
  for (QAbstractButton* button : fixture.toolbar.viewModes().buttons()) modes.push_back(button->text());
  EXPECT_EQ(modes, (std::vector<QString>{"Perspective", "Dessus", "Coupe"}));
}

TEST(MainToolbarTests, ItemsFollowTheOpenPart) {
  Toolbar fixture;
  EXPECT_FALSE(fixture.pickerShown());
  EXPECT_EQ(fixture.enabled(), (std::vector<bool>{true, true, true, false, false, false}));

  fixture.openPart();
  EXPECT_TRUE(fixture.pickerShown());
  EXPECT_EQ(fixture.enabled(), (std::vector<bool>{true, true, true, true, true, true}));
  EXPECT_TRUE(fixture.toolbar.sliceButton().isEnabled());

  fixture.toolbar.action("newProject").trigger();
  EXPECT_EQ(fixture.window.model->workspace(), nullptr);
  EXPECT_FALSE(fixture.pickerShown());
  EXPECT_EQ(fixture.enabled(), (std::vector<bool>{true, true, true, false, false, false}));
  EXPECT_FALSE(fixture.toolbar.sliceButton().isEnabled());
}

TEST(MainToolbarTests, APartWithoutModelCanOnlyShowItsParameters) {
  Toolbar fixture;
  fixture.window.model->openImportedRecipe(
      Recipe{"Cassée", {RecipeStep{.operation = RecipeOperation::box, .width = 30, .depth = 20, .height = 4}}});
  fixture.window.settle();
  ASSERT_NE(fixture.window.model->workspace(), nullptr);
  ASSERT_FALSE(fixture.window.model->workspace()->model().has_value());
  EXPECT_EQ(fixture.enabled(), (std::vector<bool>{true, true, true, true, false, false}));
}

TEST(MainToolbarTests, OnlyEnteringOrLeavingTheSectionRegenerates) {
  Toolbar fixture;
  fixture.openPart();
  const std::size_t before = fixture.window.generator->requests.size();
  auto choose = [&](ViewMode mode) {
    fixture.toolbar.viewModes().button(static_cast<int>(mode))->click();
    fixture.window.settle();
  };
  choose(ViewMode::top);
  EXPECT_EQ(fixture.window.model->workspace()->viewMode(), ViewMode::top);
  EXPECT_EQ(fixture.window.generator->requests.size(), before);
  choose(ViewMode::perspective);
  choose(ViewMode::section);
  choose(ViewMode::perspective);
  EXPECT_EQ(fixture.window.generator->requests.size(), before + 2);
  EXPECT_TRUE(fixture.toolbar.viewModes().button(static_cast<int>(ViewMode::perspective))->isChecked());

  fixture.window.model->workspace()->setViewMode(ViewMode::top);
  EXPECT_TRUE(fixture.toolbar.viewModes().button(static_cast<int>(ViewMode::top))->isChecked());
}

// "Trancher" looks like a default button, but a screen reader hears no Entrée as its key, for Entrée
// does not press it; it hears its name and its tooltip's real keys, and can press it.
TEST(MainToolbarTests, AScreenReaderHearsNoEnterKeyForTheSliceButton) {
  Toolbar fixture;
  fixture.openPart();
  QAccessibleInterface* button = QAccessible::queryAccessibleInterface(&fixture.toolbar.sliceButton());
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->role(), QAccessible::Button);
  EXPECT_EQ(button->text(QAccessible::Name), "Trancher");
  EXPECT_EQ(button->text(QAccessible::Accelerator), QString());
  EXPECT_EQ(button->text(QAccessible::Description),
            QString::fromUtf8("Ouvrir la pièce en 3MF dans le trancheur par défaut (Ctrl+Maj+T)"));
  QAccessibleActionInterface* actions = button->actionInterface();
  ASSERT_NE(actions, nullptr);
  ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
  for (const QString& action : actions->actionNames()) {
    EXPECT_TRUE(actions->keyBindingsForAction(action).join(QString()).isEmpty()) << action.toStdString();
  }
  QSignalSpy slice(&fixture.toolbar, &MainToolbar::sliceRequested);
  actions->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(slice.count(), 1);
}

TEST(MainToolbarTests, ActionsReachTheWindowAndTheAssistant) {
  Toolbar fixture;
  fixture.openPart();
  QSignalSpy measure(&fixture.toolbar, &MainToolbar::measurePhotoRequested);
  QSignalSpy show(&fixture.toolbar, &MainToolbar::showInspectorRequested);
  QSignalSpy toggle(&fixture.toolbar, &MainToolbar::toggleInspectorRequested);
  QSignalSpy exporting(&fixture.toolbar, &MainToolbar::exportRequested);
  QSignalSpy slice(&fixture.toolbar, &MainToolbar::sliceRequested);

  fixture.toolbar.action("measurePhoto").trigger();
  fixture.toolbar.action("inspector").trigger();
  fixture.toolbar.action("export").trigger();
  fixture.toolbar.sliceButton().click();
  EXPECT_EQ((std::vector<qsizetype>{measure.count(), toggle.count(), exporting.count(), slice.count(), show.count()}),
            (std::vector<qsizetype>{1, 1, 1, 1, 0}));

  EXPECT_FALSE(fixture.window.model->assistantFocusPending());
  fixture.toolbar.action("assistant").trigger();
  EXPECT_EQ(show.count(), 1);
  EXPECT_TRUE(fixture.window.model->assistantFocusPending());

  EXPECT_EQ(fixture.toolbar.inspectorValue(), QString::fromUtf8("Affichés"));
  fixture.toolbar.setShowsInspector(false);
  EXPECT_EQ(fixture.toolbar.inspectorValue(), QString::fromUtf8("Masqués"));
  EXPECT_EQ(fixture.toolbar.widgetForAction(&fixture.toolbar.action("inspector"))->accessibleDescription(),
            QString::fromUtf8("Masqués"));
}

}  // namespace zelto::mainToolbarTests
