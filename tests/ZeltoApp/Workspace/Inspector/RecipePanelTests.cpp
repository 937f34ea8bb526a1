#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>

#include "ZeltoApp/Core/GenerationError.hpp"
#include "ZeltoApp/Support/InspectorWorkspace.hpp"
#include "ZeltoApp/Workspace/Inspector/RecipePanel.hpp"
#include "ZeltoDesignSystem/ParameterRow.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"

namespace zelto::recipePanelTests {

using inspectorSupport::Workspace;

const char* const blockingText = "Cette recette ne se construit pas. Décrivez la pièce autrement à l’assistant.";

Recipe twoBoxes() {
  return Recipe{"Deux blocs",
                {RecipeStep{.operation = RecipeOperation::box, .width = 20, .depth = 30, .height = 10},
                 RecipeStep{.operation = RecipeOperation::sphere, .radius = 2.345},
                 RecipeStep{.operation = RecipeOperation::union_, .inputs = {0, 1}}}};
}

QStringList visibleTexts(const QWidget& panel) {
  QStringList texts;
  for (const QLabel* label : panel.findChildren<QLabel*>()) {
    if (label->isVisibleTo(&panel) && !label->text().isEmpty()) texts << label->text();
  }
  return texts;
}

TEST(RecipePanelTests, StepsAreNumberedLinesReadAsOneElement) {
  Workspace harness(twoBoxes());
  harness.generator->succeedOldest(FakeModelGenerator::model(20));
  RecipePanel panel(*harness.workspace);
  EXPECT_EQ(panel.errorBadge(), nullptr);
  const std::vector<QWidget*> rows = panel.stepRows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->accessibleName(), "Étape 1 : box l 20 p 30 h 10");
  EXPECT_EQ(rows[1]->accessibleName(), "Étape 2 : sphere r 2,34");
  EXPECT_EQ(rows[2]->accessibleName(), "Étape 3 : union ← 1, 2");
  QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(rows[0]);
  ASSERT_NE(spoken, nullptr);
  EXPECT_EQ(spoken->text(QAccessible::Name), "Étape 1 : box l 20 p 30 h 10");
  EXPECT_EQ(spoken->childCount(), 0);
  ASSERT_EQ(panel.findChildren<PanelSectionHeader*>().size(), 1);
  EXPECT_EQ(panel.findChildren<PanelSectionHeader*>()[0]->title(), "Recette libre");
  EXPECT_TRUE(visibleTexts(panel).contains(
      "Objet hors catalogue composé par l’assistant. Décrivez vos modifications dans la conversation."));
}

TEST(RecipePanelTests, EveryRecipeErrorShowsTheSameBadgeWithItsOwnDiagnostic) {
  const std::pair<RecipeError, QString> errors[] = {
      {RecipeError::missingField(0, "width"), "missingField(step: 0, field: width)"},
      {RecipeError::unusedStep(1), "unusedStep(step: 1)"},
      {RecipeError::empty(), "empty"},
  };
  for (const auto& [error, diagnostic] : errors) {
    Workspace harness(twoBoxes());
    RecipePanel panel(*harness.workspace);
    harness.generator->failOldest(GenerationError::recipe(error));
    ASSERT_NE(panel.errorBadge(), nullptr) << error.what();
    EXPECT_EQ(panel.errorBadge()->text(), blockingText);
    EXPECT_EQ(panel.errorBadge()->level(), StatusLevel::blocking);
    ASSERT_TRUE(harness.workspace->generationError());
    EXPECT_EQ(panel.errorBadge()->toolTip().toStdString(), *harness.workspace->generationError());
    EXPECT_EQ(panel.errorBadge()->toolTip(), diagnostic);
  }
}

TEST(RecipePanelTests, TheBadgeGoesWhenTheRecipeBuildsAgain) {
  Workspace harness(twoBoxes());
  RecipePanel panel(*harness.workspace);
  harness.generator->failOldest(GenerationError::recipe(RecipeError::unusedStep(0)));
  ASSERT_NE(panel.errorBadge(), nullptr);
  Recipe fixed = twoBoxes();
  fixed.steps.pop_back();
  fixed.steps.pop_back();
  harness.workspace->applyAssistantRecipe(fixed);
  harness.clock->advance(std::chrono::milliseconds(200));
  harness.generator->succeedOldest(FakeModelGenerator::model(20));
  EXPECT_EQ(panel.errorBadge(), nullptr);
  EXPECT_EQ(panel.stepRows().size(), 1u);
}

TEST(RecipePanelTests, AnEmptyRecipeShowsTheHeaderAndTheExplanationOnly) {
  Workspace harness(Recipe{"Vide", {}});
  RecipePanel panel(*harness.workspace);
  EXPECT_TRUE(panel.stepRows().empty());
  EXPECT_EQ(visibleTexts(panel).size(), 1);  // the explanation; the header paints its own title
}

TEST(RecipePanelTests, StepTextsAreShownAsTyped) {
  Workspace harness(Recipe{"Texte", {RecipeStep{.operation = RecipeOperation::engrave, .text = "<b>x</b>"}}});
  RecipePanel panel(*harness.workspace);
  const QList<QLabel*> labels = panel.stepRows()[0]->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 2);
  EXPECT_EQ(labels[1]->text(), "engrave « <b>x</b> »");
  EXPECT_EQ(labels[1]->textFormat(), Qt::PlainText);
}

}  // namespace zelto::recipePanelTests
