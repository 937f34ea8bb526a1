#include "ZeltoApp/Outlines/OutlineSolidModel.hpp"

#include <gtest/gtest.h>

#include <functional>

#include <QSignalSpy>

#include "ZeltoApp/Support/OutlineFixtures.hpp"

namespace zelto::outlineSolidModelTests {

// A model whose recipe is whatever the test hands it, and which can be made to refuse.
class StubModel final : public OutlineSolidModel {
 public:
  std::optional<Recipe> recipe;
  std::optional<Recipe> formRecipe() override { return recipe; }
  void refuse(const QString& why) { setFailure(why); }
};

using outlineFixtures::block;

TEST(OutlineSolidModelTests, EveryChoiceClearsTheFailureAndSignalsOnlyARealChange) {
  struct Case {
    const char* name;
    void (OutlineSolidModel::*changed)();
    std::function<void(OutlineSolidModel&)> assignSame;
    std::function<void(OutlineSolidModel&)> assignNew;
    std::function<bool(const OutlineSolidModel&)> holdsNew;
  };
  const std::vector<Case> cases = {
      {"operation", &OutlineSolidModel::operationChanged,
       [](OutlineSolidModel& m) { m.setOperation(OutlineRecipe::Operation::extrude); },
       [](OutlineSolidModel& m) { m.setOperation(OutlineRecipe::Operation::revolve); },
       [](const OutlineSolidModel& m) { return m.operation() == OutlineRecipe::Operation::revolve; }},
      {"height", &OutlineSolidModel::heightChanged, [](OutlineSolidModel& m) { m.setHeight(5); },
       [](OutlineSolidModel& m) { m.setHeight(12.5); }, [](const OutlineSolidModel& m) { return m.height() == 12.5; }},
      {"angle", &OutlineSolidModel::angleChanged, [](OutlineSolidModel& m) { m.setAngle(360); },
       [](OutlineSolidModel& m) { m.setAngle(90); }, [](const OutlineSolidModel& m) { return m.angle() == 90; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StubModel model;
    QSignalSpy changes(&model, c.changed);
    model.refuse("refusé");
    c.assignSame(model);
    EXPECT_FALSE(model.failure());
    EXPECT_EQ(changes.count(), 0);
    model.refuse("refusé");
    c.assignNew(model);
    EXPECT_FALSE(model.failure());
    EXPECT_TRUE(c.holdsNew(model));
    EXPECT_EQ(changes.count(), 1);
    c.assignNew(model);
    EXPECT_EQ(changes.count(), 1);
  }
}

TEST(OutlineSolidModelTests, TheRecipeIsHandedOnlyWhenItBuilds) {
  StubModel model;
  EXPECT_FALSE(model.makeRecipe());
  EXPECT_FALSE(model.failure());

  model.recipe = block(5);
  EXPECT_EQ(model.makeRecipe(), block(5));
  EXPECT_FALSE(model.failure());

  model.recipe = Recipe{"vide", {}};
  EXPECT_FALSE(model.makeRecipe());
  EXPECT_EQ(model.failure(), OutlineRecipe::unbuildableText());
}

}  // namespace zelto::outlineSolidModelTests
