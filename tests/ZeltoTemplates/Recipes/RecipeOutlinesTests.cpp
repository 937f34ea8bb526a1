#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ZeltoGeometry/Support/SolidChecks.hpp"
#include "ZeltoTemplates/Recipes/Recipe.hpp"
#include "ZeltoTemplates/Recipes/RecipeInterpreter.hpp"

namespace zelto {
namespace recipeOutlinesTests {

using Op = RecipeOperation;
using Contour = Profile2D::Contour;
using testing::expectClosedSolid;
using testing::expectVolume;

// Counter-clockwise square of side `side` with its lower left corner at (x, y).
Contour square(double x, double y, double side) { return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}}; }

// The same square, clockwise.
Contour squareHole(double x, double y, double side) {
  return {{x, y}, {x, y + side}, {x + side, y + side}, {x + side, y}};
}

Contour reversed(Contour contour) {
  std::reverse(contour.begin(), contour.end());
  return contour;
}

// `count` separate 5 mm squares, 20 to a row.
std::vector<Contour> squares(std::size_t count) {
  std::vector<Contour> contours;
  for (std::size_t i = 0; i < count; ++i) {
    contours.push_back(square(static_cast<double>(i % 20) * 10.0, static_cast<double>(i / 20) * 10.0, 5));
  }
  return contours;
}

// An 80 mm plate with `holes` 4 mm square holes, 10 to a row.
std::vector<Contour> plateWithHoles(std::size_t holes) {
  std::vector<Contour> contours{square(0, 0, 80)};
  for (std::size_t i = 0; i < holes; ++i) {
    contours.push_back(
        squareHole(2.0 + static_cast<double>(i % 10) * 7.0, 10.0 + static_cast<double>(i / 10) * 10.0, 4));
  }
  return contours;
}

std::vector<Op> operations(const Recipe& recipe) {
  std::vector<Op> result;
  for (const RecipeStep& step : recipe.steps) result.push_back(step.operation);
  return result;
}

std::vector<std::vector<std::int64_t>> inputs(const Recipe& recipe) {
  std::vector<std::vector<std::int64_t>> result;
  for (const RecipeStep& step : recipe.steps) result.push_back(step.inputs);
  return result;
}

std::size_t contourCount(const RecipeStep& step) { return step.profile ? step.profile->contours.size() : 0; }

struct PackingCase {
  const char* name;
  std::vector<Contour> contours;
  std::vector<Op> operations;
  std::vector<std::vector<std::int64_t>> inputs;
  std::vector<std::size_t> contoursPerStep;  // 0 for a step without profile
};

class OutlineExtrusionPacking : public ::testing::TestWithParam<PackingCase> {};

TEST_P(OutlineExtrusionPacking, LaysOutSteps) {
  const PackingCase& c = GetParam();
  const Recipe recipe = Recipe::extrusion("Contour", Profile2D(c.contours), 3.0);
  EXPECT_EQ(recipe.title, "Contour");
  EXPECT_EQ(operations(recipe), c.operations);
  EXPECT_EQ(inputs(recipe), c.inputs);
  std::vector<std::size_t> counts;
  for (const RecipeStep& step : recipe.steps) counts.push_back(contourCount(step));
  EXPECT_EQ(counts, c.contoursPerStep);
  EXPECT_NO_THROW(RecipeInterpreter::validate(recipe));
}

std::vector<Contour> shapesOfFiveAndThree(std::size_t secondHoles) {
  std::vector<Contour> contours{square(0, 0, 50)};
  for (int i = 0; i < 4; ++i) contours.push_back(squareHole(2.0 + i * 10.0, 2, 5));
  contours.push_back(square(100, 0, 50));
  for (std::size_t i = 0; i < secondHoles; ++i)
    contours.push_back(squareHole(102.0 + static_cast<double>(i) * 10.0, 2, 5));
  return contours;
}

const std::vector<PackingCase> packingCases{
    {"OneOutline", {square(0, 0, 10)}, {Op::extrude}, {{}}, {1}},
    {"OutlineWithSevenHoles", plateWithHoles(7), {Op::extrude}, {{}}, {8}},
    {"OutlineWithEightHoles",
     plateWithHoles(8),
     {Op::extrude, Op::extrude, Op::translate, Op::difference},
     {{}, {}, {1}, {0, 2}},
     {8, 1, 0, 0}},
    {"TenOutlines", squares(10), {Op::extrude, Op::extrude, Op::union_}, {{}, {}, {0, 1}}, {8, 2, 0}},
    {"SevenPieces",
     squares(56),
     {Op::extrude, Op::extrude, Op::extrude, Op::extrude, Op::extrude, Op::extrude, Op::extrude, Op::union_,
      Op::union_},
     {{}, {}, {}, {}, {}, {}, {}, {0, 1, 2, 3, 4, 5}, {7, 6}},
     {8, 8, 8, 8, 8, 8, 8, 0, 0}},
    {"ShapesOfFiveAndFour",
     shapesOfFiveAndThree(3),
     {Op::extrude, Op::extrude, Op::union_},
     {{}, {}, {0, 1}},
     {5, 4, 0}},
    {"ShapesOfFiveAndThree", shapesOfFiveAndThree(2), {Op::extrude}, {{}}, {8}},
    {"FortySquares",
     squares(40),
     {Op::extrude, Op::extrude, Op::extrude, Op::extrude, Op::extrude, Op::union_},
     {{}, {}, {}, {}, {}, {0, 1, 2, 3, 4}},
     {8, 8, 8, 8, 8, 0}},
    {"FortyEightSquares",
     squares(48),
     {Op::extrude, Op::extrude, Op::extrude, Op::extrude, Op::extrude, Op::extrude, Op::union_},
     {{}, {}, {}, {}, {}, {}, {0, 1, 2, 3, 4, 5}},
     {8, 8, 8, 8, 8, 8, 0}},
    // Small shapes are packed first, the large one follows with its base, cutters and difference.
    {"LargeShapeAfterPackedOnes",
     [] {
       std::vector<Contour> contours = plateWithHoles(17);
       contours.push_back(square(100, 0, 5));
       return contours;
     }(),
     {Op::extrude, Op::extrude, Op::extrude, Op::translate, Op::extrude, Op::translate, Op::difference, Op::union_},
     {{}, {}, {}, {2}, {}, {4}, {1, 3, 5}, {0, 6}},
     {1, 8, 8, 0, 2, 0, 0, 0}},
};

std::string packingName(const ::testing::TestParamInfo<PackingCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Recipe, OutlineExtrusionPacking, ::testing::ValuesIn(packingCases), packingName);

TEST(OutlineExtrusion, CuttersAreReversedHolesReachingBeyondThePlate) {
  const std::vector<Contour> contours = plateWithHoles(8);
  const Recipe recipe = Recipe::extrusion("Plaque", Profile2D(contours), 3.0);
  ASSERT_EQ(recipe.steps.size(), 4u);
  const RecipeStep& base = recipe.steps[0];
  EXPECT_EQ(base.height, 3.0);
  EXPECT_EQ(base.profile, Profile2D(std::vector<Contour>(contours.begin(), contours.begin() + 8)));
  const RecipeStep& cutter = recipe.steps[1];
  EXPECT_EQ(cutter.height, 5.0);
  EXPECT_EQ(cutter.profile, Profile2D(reversed(contours[8])));
  const RecipeStep& lowered = recipe.steps[2];
  EXPECT_EQ(lowered, (RecipeStep{.operation = Op::translate, .inputs = {1}, .z = -1.0}));
  EXPECT_EQ(recipe.steps[3], (RecipeStep{.operation = Op::difference, .inputs = {0, 2}}));
}

TEST(OutlineExtrusion, ManyHolesBuildAPlateOfTheRightVolumeAndGenus) {
  // 17 holes: a base with 7, then 10 in two cutters.
  const Recipe recipe = Recipe::extrusion("Plaque", Profile2D(plateWithHoles(17)), 3.0);
  const Solid solid = RecipeInterpreter::build(recipe);
  expectClosedSolid(solid);
  EXPECT_EQ(solid.genus(), 17);
  expectVolume(solid, (80.0 * 80.0 - 17 * 16.0) * 3.0, 1e-9);
}

TEST(OutlineExtrusion, IslandsStandAlone) {
  // A frame, and inside its opening an island with a hole of its own.
  const std::vector<Contour> contours{square(0, 0, 60), squareHole(10, 10, 40), square(20, 20, 20),
                                      squareHole(25, 25, 10)};
  const std::vector<Recipe::OutlineShape> shapes = Recipe::outlineShapes(Profile2D(contours).normalizedWinding());
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes[0].size(), 2u);
  EXPECT_EQ(shapes[1].size(), 2u);
  // The inner hole goes to the island, the smaller of the two outlines that hold it.
  EXPECT_EQ(shapes[1][0], contours[2]);
  EXPECT_EQ(shapes[1][1], contours[3]);

  const Solid solid = RecipeInterpreter::build(Recipe::extrusion("Cadre", Profile2D(contours), 2.0));
  expectClosedSolid(solid);
  expectVolume(solid, (3600.0 - 1600.0 + 400.0 - 100.0) * 2.0, 1e-9);
}

TEST(OutlineExtrusion, ClassifiesContours) {
  struct Case {
    const char* name;
    std::vector<Contour> contours;
    std::vector<std::size_t> shapeSizes;
  };
  const std::vector<Case> cases{
      {"HoleOutsideEveryOutlineIsDropped", {square(0, 0, 10), squareHole(20, 20, 5)}, {1}},
      {"ContourWithoutAreaIsDropped", {square(0, 0, 10), {{1, 1}, {2, 2}, {3, 3}}}, {1}},
      {"HolesKeepTheirOrder", {square(0, 0, 30), squareHole(1, 1, 5), squareHole(10, 1, 5)}, {3}},
      // Equal outlines: the earlier one takes the hole.
      {"EqualOutlinesEarlierWins", {square(0, 0, 10), square(0, 0, 10), squareHole(2, 2, 2)}, {2, 1}},
      {"NoOutline", {}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::size_t> sizes;
    // Already in the normalised winding, as extrusion hands them over.
    for (const Recipe::OutlineShape& shape : Recipe::outlineShapes(Profile2D(c.contours)))
      sizes.push_back(shape.size());
    EXPECT_EQ(sizes, c.shapeSizes) << c.name;
  }
  const std::vector<Recipe::OutlineShape> shapes = Recipe::outlineShapes(
      Profile2D(std::vector<Contour>{square(0, 0, 30), squareHole(1, 1, 5), squareHole(10, 1, 5)}));
  EXPECT_EQ(shapes[0][1], squareHole(1, 1, 5));
  EXPECT_EQ(shapes[0][2], squareHole(10, 1, 5));
}

TEST(OutlineExtrusion, NormalisesWindingFirst) {
  // Given clockwise, the outline is still an outline.
  const Recipe recipe = Recipe::extrusion("Carré", Profile2D(squareHole(0, 0, 10)), 2.0);
  ASSERT_EQ(recipe.steps.size(), 1u);
  EXPECT_EQ(recipe.steps[0].profile->signedArea().value, 100.0);
}

TEST(OutlineExtrusion, RefusesRecipesBeyondTheStepLimit) {
  // 27 pieces need 27 extrusions and 6 unions.
  const auto tooMany = [] { Recipe::extrusion("Grille", Profile2D(squares(27 * 8)), 3.0); };
  try {
    tooMany();
    ADD_FAILURE() << "accepted";
  } catch (const RecipeError& error) {
    EXPECT_EQ(error, RecipeError::tooManySteps(33));
  }
  // 26 pieces and 5 unions still fit.
  EXPECT_EQ(Recipe::extrusion("Grille", Profile2D(squares(26 * 8)), 3.0).steps.size(), 31u);
}

TEST(OutlineExtrusion, WithoutOutlineTheRecipeIsEmpty) {
  // Contours without area: after normalisation nothing has a positive area.
  const Recipe recipe = Recipe::extrusion(
      "Traits", Profile2D(std::vector<Contour>{{{0, 0}, {5, 0}, {10, 0}}, {{0, 1}, {0, 2}, {0, 3}}}), 3.0);
  EXPECT_TRUE(recipe.steps.empty());
  try {
    RecipeInterpreter::build(recipe);
    ADD_FAILURE() << "built";
  } catch (const RecipeError& error) {
    EXPECT_EQ(error, RecipeError::empty());
  }
}

TEST(OutlineRevolution, IsOneStepOfTheNormalisedProfile) {
  const Profile2D crossing(Contour{{0, 0}, {10, 10}, {10, 0}, {0, 10}});
  const Profile2D clockwise(squareHole(5, 0, 10));
  for (const Profile2D& profile : {crossing, clockwise}) {
    const Recipe recipe = Recipe::revolution("Tour", profile, 270.0);
    EXPECT_EQ(recipe,
              (Recipe{"Tour",
                      {RecipeStep{.operation = Op::revolve, .angle = 270.0, .profile = profile.normalizedWinding()}}}));
  }
  // A ring of square section 10 mm wide, 5 to 15 mm from the axis, three quarters of a turn.
  const Solid solid = RecipeInterpreter::build(Recipe::revolution("Tour", clockwise, 270.0));
  expectClosedSolid(solid);
  const double fullTurn = 3.141592653589793 * (15.0 * 15.0 - 5.0 * 5.0) * 10.0;
  expectVolume(solid, 0.75 * fullTurn, 2e-3);
}

}  // namespace recipeOutlinesTests
}  // namespace zelto
