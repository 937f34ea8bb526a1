#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScrollArea>
#include <QToolButton>

#include "ZeltoApp/Core/Announcer.hpp"
#include "ZeltoApp/Core/ConversationViewModel.hpp"
#include "ZeltoApp/Support/InspectorWorkspace.hpp"
#include "ZeltoApp/Workspace/Inspector/ParameterPanel.hpp"
#include "ZeltoApp/Workspace/Inspector/RecipePanel.hpp"
#include "ZeltoApp/Workspace/InspectorView.hpp"
#include "ZeltoApp/Workspace/PrintingPanel.hpp"

namespace zelto::inspectorViewTests {

using inspectorSupport::Workspace;
using Tab = InspectorView::Tab;

struct SilentAnnouncer final : Announcer {
  void announce(const QString&) override {}
};

Recipe oneBox() {
  return Recipe{"Bloc", {RecipeStep{.operation = RecipeOperation::box, .width = 20, .depth = 30, .height = 10}}};
}

// An inspector over a workspace, in a column of the usual width.
struct Column {
  std::unique_ptr<Workspace> fixture;
  ConversationViewModel conversation{{}, ConversationState::empty()};
  SilentAnnouncer announcer;
  bool focusRequest = false;
  std::unique_ptr<InspectorView> inspector;

  explicit Column(std::optional<Recipe> recipe = std::nullopt)
      : fixture(recipe ? std::make_unique<Workspace>(*recipe) : std::make_unique<Workspace>()) {}

  InspectorView& build() {
    inspector = std::make_unique<InspectorView>(
        *fixture->workspace,
        InspectorView::Inputs{conversation,
                              AssistantAvailability::available,
                              AssistantEngine::claude,
                              {[this] { return focusRequest; }, [this](bool value) { focusRequest = value; }},
                              [](const QString&) {},
                              [](AssistantEngine) {},
                              announcer,
                              {}},
        DisplayUnit::millimeters);
    inspector->resize(320, 700);
    return *inspector;
  }
};

TEST(InspectorViewTests, EachTabShowsItsPanelAndTheAssistantStaysOutsideTheScrollArea) {
  struct Case {
    const char* name;
    bool recipe;
    Tab tab;
    const char* panel;  // the class shown in the scroll area, none when empty
  };
  const std::vector<Case> cases = {
      {"template, parameters", false, Tab::parameters, "zelto::ParameterPanel"},
      {"recipe, parameters", true, Tab::parameters, "zelto::RecipePanel"},
      {"template, printing", false, Tab::printing, "zelto::PrintingPanel"},
      {"recipe, printing", true, Tab::printing, "zelto::PrintingPanel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Column column(c.recipe ? std::optional<Recipe>(oneBox()) : std::nullopt);
    InspectorView& inspector = column.build();
    EXPECT_EQ(inspector.tab(), Tab::parameters);
    inspector.tabButton(c.tab)->click();
    EXPECT_EQ(inspector.tab(), c.tab);
    EXPECT_TRUE(inspector.tabButton(c.tab)->isChecked());
    if (c.panel) {
      ASSERT_NE(inspector.panel(), nullptr);
      EXPECT_STREQ(inspector.panel()->metaObject()->className(), c.panel);
      EXPECT_EQ(inspector.panelArea()->widget(), inspector.panel());
    } else {
      EXPECT_EQ(inspector.panel(), nullptr);
    }
    // A recipe part never shows the parameter form.
    if (c.recipe) {
      EXPECT_TRUE(inspector.findChildren<ParameterPanel*>().empty());
    }
    ASSERT_NE(inspector.assistant(), nullptr);
    EXPECT_FALSE(inspector.panelArea()->isAncestorOf(inspector.assistant()));
    EXPECT_EQ(inspector.assistant()->parentWidget(), &inspector);
  }
}

TEST(InspectorViewTests, TheTabsAreExclusiveAndComingBackRebuildsTheParameterPanel) {
  Column column;
  InspectorView& inspector = column.build();
  EXPECT_EQ(inspector.tabButton(Tab::parameters)->text(), "Paramètres");
  EXPECT_EQ(inspector.tabButton(Tab::printing)->text(), "Impression");
  inspector.setTab(Tab::printing);
  EXPECT_FALSE(inspector.tabButton(Tab::parameters)->isChecked());
  inspector.setTab(Tab::parameters);
  EXPECT_FALSE(inspector.tabButton(Tab::printing)->isChecked());
  ASSERT_NE(qobject_cast<ParameterPanel*>(inspector.panel()), nullptr);
}

TEST(InspectorViewTests, APartWithBothATemplateAndARecipeShowsTheParameters) {
  Column column;
  InspectorView& inspector = column.build();
  column.fixture->workspace->applyAssistantRecipe(oneBox());
  ASSERT_TRUE(column.fixture->workspace->templateDescriptor().has_value());
  ASSERT_TRUE(column.fixture->workspace->recipe().has_value());
  EXPECT_NE(qobject_cast<ParameterPanel*>(inspector.panel()), nullptr);
  EXPECT_TRUE(inspector.findChildren<RecipePanel*>().empty());
}

TEST(InspectorViewTests, ThePanelIsBuiltOnceSeenForWhatThePartShowsThen) {
  Column column;
  InspectorView& inspector = column.build();
  EXPECT_EQ(inspector.panelArea()->widget(), nullptr) << "nothing is built while the inspector is not seen";

  // Shown: the rows come just after the event that shows the inspector, with every field's control.
  inspector.show();
  EXPECT_EQ(inspector.panelArea()->widget(), nullptr);
  QCoreApplication::sendPostedEvents(&inspector, QEvent::MetaCall);
  auto* parameters = qobject_cast<ParameterPanel*>(inspector.panelArea()->widget());
  ASSERT_NE(parameters, nullptr);
  const auto& descriptor = column.fixture->workspace->templateDescriptor();
  ASSERT_TRUE(descriptor.has_value());
  for (const ParameterSchema::Section& section : descriptor->schema().sections()) {
    for (const ParameterField& field : section.fields) EXPECT_NE(parameters->control(field.key), nullptr) << field.key;
  }

  // A tab chosen while hidden is the one built when seen again.
  inspector.hide();
  inspector.setTab(Tab::printing);
  EXPECT_EQ(inspector.panelArea()->widget(), parameters);
  inspector.show();
  QCoreApplication::sendPostedEvents(&inspector, QEvent::MetaCall);
  EXPECT_NE(qobject_cast<PrintingPanel*>(inspector.panelArea()->widget()), nullptr);
}

}  // namespace zelto::inspectorViewTests
