#include "ZeltoApp/Photo/PhotoDesigns.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Recipes/RecipeInterpreter.hpp"
#include "ZeltoTemplates/Storage/GridfinityBin.hpp"

namespace zelto::photoDesignsTests {

PhotoMeasurement measured(std::vector<PhotoPoint> outline, double length, double width) {
  PhotoMeasurement measurement;
  measurement.area = std::abs(signedArea(outline));
  measurement.outline = std::move(outline);
  measurement.length = length;
  measurement.width = width;
  return measurement;
}

PhotoMeasurement rectangle() { return measured({{-50, -20}, {50, -20}, {50, 20}, {-50, 20}}, 100, 40); }

// 80 × 50 mm with 20 mm arms, centred on its box, counter-clockwise.
PhotoMeasurement lShape() {
  return measured({{-40, -25}, {40, -25}, {40, -5}, {-20, -5}, {-20, 25}, {-40, 25}}, 80, 50);
}

TEST(PhotoDesignsTests, RecipePointsAreRoundedToHundredthsHalvesAwayFromZero) {
  EXPECT_EQ(recipePoints(std::vector<PhotoPoint>{{0.125, -0.125}}), (std::vector<double>{0.13, -0.13}));
  EXPECT_EQ(recipePoints(std::vector<PhotoPoint>{{12.3449, -7.001}, {0, 99.995}}),
            (std::vector<double>{12.34, -7.0, 0, 100}));
  EXPECT_TRUE(recipePoints(std::vector<PhotoPoint>{}).empty());
}

TEST(PhotoDesignsTests, TheBinHasTheCellsTheObjectAndItsClearanceNeed) {
  struct Case {
    double length;
    double width;
    double clearance;
    std::int64_t unitsX;
    std::int64_t unitsY;
  };
  const std::vector<Case> cases{
      {100, 40, 0.5, 3, 2},  // 103.9 / 42 and 43.9 / 42, rounded up
      {400, 400, 0.5, 8, 8}, {1, 1, 0.5, 1, 1}, {39, 39.2, 0, 1, 2}, {0, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    ParameterValues expected = GridfinityBin::schema().defaults();
    expected.set("unitsX", ParameterValue::integer(c.unitsX));
    expected.set("unitsY", ParameterValue::integer(c.unitsY));
    EXPECT_EQ(gridfinityValues(c.length, c.width, c.clearance), expected) << c.length << " × " << c.width;
  }
}

TEST(PhotoDesignsTests, ThePlateIsTheOutlineExtrudedToItsThickness) {
  const Recipe recipe = plateRecipe(lShape(), 3);
  const Recipe expected{
      .title = "Plaque au contour",
      .steps = {RecipeStep{.operation = RecipeOperation::outline,
                           .height = 3,
                           .points = std::vector<double>{-40, -25, 40, -25, 40, -5, -20, -5, -20, 25, -40, 25}}}};
  EXPECT_EQ(recipe, expected);
  const Solid solid = RecipeInterpreter::build(recipe);
  EXPECT_NEAR(solid.volume().value, 2200 * 3, 1e-6);
  EXPECT_EQ(solid.genus(), 0);
}

TEST(PhotoDesignsTests, TheInsertSinksTheGrownOutlineIntoABlock) {
  const Recipe recipe = insertRecipe(rectangle(), 10, 0.5);
  const Recipe expected{
      .title = "Insert à empreinte",
      .steps = {
          RecipeStep{.operation = RecipeOperation::box, .width = 109, .depth = 49, .height = 12},
          RecipeStep{.operation = RecipeOperation::outline,
                     .height = 11,
                     .points = std::vector<double>{-50.5, -20.5, 50.5, -20.5, 50.5, 20.5, -50.5, 20.5}},
          RecipeStep{.operation = RecipeOperation::translate, .inputs = {1}, .z = 2},
          RecipeStep{.operation = RecipeOperation::difference, .inputs = {0, 2}},
      }};
  EXPECT_EQ(recipe, expected);
  EXPECT_EQ(measuredDesign(PhotoDesignKind::insert, rectangle(), {.thickness = 3, .depth = 10, .clearance = 0.5}),
            MeasuredDesign::recipe(expected));
}

TEST(PhotoDesignsTests, EveryEdgeOfTheInsertsImprintClearsTheObjectEvenInsideItsCorners) {
  const PhotoMeasurement object = lShape();
  const double clearance = 0.5;
  const std::vector<PhotoPoint> grown = insertOutline(object, clearance);
  ASSERT_EQ(grown.size(), object.outline.size());
  // Each measured edge has a grown edge along it, moved outwards by the clearance.
  const std::vector<PhotoPoint>& outline = object.outline;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const PhotoPoint a = outline[i];
    const PhotoPoint b = outline[(i + 1) % outline.size()];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const PhotoPoint outward{(b.y - a.y) / length, -(b.x - a.x) / length};
    bool found = false;
    for (std::size_t j = 0; j < grown.size() && !found; ++j) {
      const PhotoPoint c = grown[j];
      const PhotoPoint d = grown[(j + 1) % grown.size()];
      const double offsetC = (c.x - a.x) * outward.x + (c.y - a.y) * outward.y;
      const double offsetD = (d.x - a.x) * outward.x + (d.y - a.y) * outward.y;
      const double along = ((d.x - c.x) * (b.x - a.x) + (d.y - c.y) * (b.y - a.y)) / length;
      found = std::abs(offsetC - clearance) < 1e-9 && std::abs(offsetD - clearance) < 1e-9 && along > 0;
    }
    EXPECT_TRUE(found) << "edge " << i;
  }

  const Recipe recipe = insertRecipe(object, 10, clearance);
  ASSERT_EQ(recipe.steps.size(), 4u);
  EXPECT_EQ(recipe.steps[0].width, 89);
  EXPECT_EQ(recipe.steps[0].depth, 59);
  const Solid solid = RecipeInterpreter::build(recipe);
  // The block less the imprint: the L grown by 0.5 mm (2200 + 260 × 0.5 + 0.25 × (5 − 1) mm² for
  // its five outer and one inner mitred corners), 10 mm deep.
  EXPECT_NEAR(solid.volume().value, 89.0 * 59 * 12 - 2331.0 * 10, 1e-6);
  EXPECT_EQ(solid.genus(), 0);
  const std::optional<BoundingBox> box = solid.boundingBox();
  ASSERT_TRUE(box.has_value());
  EXPECT_NEAR(box->size().x.value, 89, 1e-9);
  EXPECT_NEAR(box->size().y.value, 59, 1e-9);
  EXPECT_NEAR(box->size().z.value, 12, 1e-9);
}

TEST(PhotoDesignsTests, AnOutlineTheOffsetRefusesIsScaledInstead) {
  // A bow tie crosses itself: no offset of it is simple.
  const PhotoMeasurement bowTie = measured({{-10, -5}, {10, 5}, {10, -5}, {-10, 5}}, 20, 10);
  const std::vector<PhotoPoint> grown = insertOutline(bowTie, 1);
  EXPECT_EQ(grown, (std::vector<PhotoPoint>{{-11, -6}, {11, 6}, {11, -6}, {-11, 6}}));
}

TEST(PhotoDesignsTests, EachKindMakesItsDesign) {
  const PhotoDesignMeasures measures{.thickness = 4, .depth = 12, .clearance = 1};
  const MeasuredDesign plate = measuredDesign(PhotoDesignKind::plate, lShape(), measures);
  ASSERT_EQ(plate.designCase(), MeasuredDesign::Case::recipe);
  EXPECT_EQ(*plate.asRecipe(), plateRecipe(lShape(), 4));
  EXPECT_EQ(plate.asGridfinity(), nullptr);
  const MeasuredDesign bin = measuredDesign(PhotoDesignKind::gridfinity, lShape(), measures);
  ASSERT_EQ(bin.designCase(), MeasuredDesign::Case::gridfinity);
  EXPECT_EQ(*bin.asGridfinity(), gridfinityValues(80, 50, 1));
  EXPECT_EQ(bin.asRecipe(), nullptr);
}

}  // namespace zelto::photoDesignsTests
