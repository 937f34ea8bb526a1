#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "ZeltoGeometry/Support/SolidChecks.hpp"
#include "ZeltoIntelligence/Designs/GeneratedDesign.hpp"
#include "ZeltoIntelligence/Support/RecipePrinting.hpp"
#include "ZeltoTemplates/Recipes/RecipeInterpreter.hpp"

namespace zelto {
namespace generatedDesignRecipeTests {

using Shape = GeneratedShape;
using Feature = GeneratedFeature;
using Op = RecipeOperation;
using Steps = std::vector<RecipeStep>;

GeneratedDesign design(GeneratedShape base, std::vector<GeneratedFeature> features, std::string title = "Pièce") {
  return {std::move(title), "Fait.", std::move(base), std::move(features)};
}

const GeneratedShape box40{Shape::Box{40, 40, 10}};

RecipeStep box(double width, double depth, double height) {
  return {.operation = Op::box, .width = width, .depth = depth, .height = height};
}
RecipeStep cylinder(double radius, double height) {
  return {.operation = Op::cylinder, .height = height, .radius = radius};
}
RecipeStep sphere(double radius) { return {.operation = Op::sphere, .radius = radius}; }
RecipeStep translate(std::int64_t input, double x, double y, double z) {
  return {.operation = Op::translate, .inputs = {input}, .x = x, .y = y, .z = z};
}
RecipeStep combined(Op operation, std::vector<std::int64_t> inputs) {
  return {.operation = operation, .inputs = std::move(inputs)};
}
// The Part's usual hole cutter: 300 mm from 100 mm below the bed.
RecipeStep cutter(double radius) { return cylinder(radius, 300); }

TEST(GeneratedDesignRecipeTests, GoldenStepLists) {
  // Five adds fill a union of six inputs; the sixth starts a new one over it.
  std::vector<Feature> sixAdds;
  Steps sixAddSteps{box(40, 40, 10)};
  for (int index = 0; index < 6; ++index) {
    sixAdds.push_back({Feature::Add{{Shape::Sphere{2}}, 5.0 * index, 0, 10}});
    if (index == 5) sixAddSteps.push_back(combined(Op::union_, {0, 2, 4, 6, 8, 10}));
    const auto shape = static_cast<std::int64_t>(sixAddSteps.size());
    sixAddSteps.push_back(sphere(2));
    sixAddSteps.push_back(translate(shape, 5.0 * index, 0, 10));
  }
  sixAddSteps.push_back(combined(Op::union_, {11, 13}));

  const struct {
    const char* name;
    GeneratedDesign design;
    Steps steps;
  } cases[] = {
      {"no features", design(box40, {}), {box(40, 40, 10)}},
      {"two holes and a top chamfer",
       design(box40, {{Feature::Hole{3, 10, 0}}, {Feature::Hole{2, -10, 5}}, {Feature::ChamferTop{1}}}),
       {box(40, 40, 10),
        cutter(3),
        translate(1, 10, 0, -100),
        cutter(2),
        translate(3, -10, 5, -100),
        combined(Op::difference, {0, 2, 4}),
        {.operation = Op::chamfer, .inputs = {5}, .radius = 1}}},
      {"add then cut: a union at the change of sign",
       design(box40,
              {{Feature::Add{{Shape::Cylinder{5, 10}}, 0, 0, 10}}, {Feature::Cut{{Shape::Box{5, 5, 5}}, 0, 0, 15}}}),
       {box(40, 40, 10), cylinder(5, 10), translate(1, 0, 0, 10), combined(Op::union_, {0, 2}), box(5, 5, 5),
        translate(4, 0, 0, 15), combined(Op::difference, {3, 5})}},
      {"add, cut, add: three Booleans",
       design(box40, {{Feature::Add{{Shape::Sphere{3}}, 0, 0, 10}},
                      {Feature::Cut{{Shape::Sphere{2}}, 5, 0, 8}},
                      {Feature::Add{{Shape::Sphere{1}}, -5, 0, 10}}}),
       {box(40, 40, 10), sphere(3), translate(1, 0, 0, 10), combined(Op::union_, {0, 2}), sphere(2),
        translate(4, 5, 0, 8), combined(Op::difference, {3, 5}), sphere(1), translate(7, -5, 0, 10),
        combined(Op::union_, {6, 8})}},
      {"six adds: a full union, then another", design(box40, sixAdds), sixAddSteps},
      {"a chamfer between two holes",
       design(box40, {{Feature::Hole{3, 10, 0}}, {Feature::ChamferTop{1}}, {Feature::Hole{3, -10, 0}}}),
       {box(40, 40, 10),
        cutter(3),
        translate(1, 10, 0, -100),
        combined(Op::difference, {0, 2}),
        {.operation = Op::chamfer, .inputs = {3}, .radius = 1},
        cutter(3),
        translate(5, -10, 0, -100),
        combined(Op::difference, {4, 6})}},
      {"hole circle, fillet, shell and engraving",
       design(Shape{Shape::Cylinder{20, 15}}, {{Feature::HoleCircle{6, 2, 14}},
                                               {Feature::FilletTop{1.5}},
                                               {Feature::Shell{2}},
                                               {Feature::EngraveTop{"Zelto", 6}}}),
       {cylinder(20, 15),
        cutter(2),
        translate(1, 14, 0, -100),
        {.operation = Op::circularPattern, .inputs = {2}, .count = 6},
        combined(Op::difference, {0, 3}),
        {.operation = Op::fillet, .inputs = {4}, .radius = 1.5},
        {.operation = Op::shell, .inputs = {5}, .thickness = 2},
        {.operation = Op::engrave, .inputs = {6}, .height = 6, .text = "Zelto"}}},
      {"hexPrism and tube shapes",
       design(Shape{Shape::HexPrism{30, 8}}, {{Feature::Cut{{Shape::Tube{6, 4, 3}}, 0, 0, 5}}}),
       {{.operation = Op::hexPrism, .width = 30, .height = 8},
        {.operation = Op::tube, .height = 3, .radius = 6, .innerRadius = 4},
        translate(1, 0, 0, 5),
        combined(Op::difference, {0, 2})}},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    EXPECT_EQ(testCase.design.recipe().steps, testCase.steps);
  }
}

TEST(GeneratedDesignRecipeTests, HoleCircleCountsAndTitle) {
  // What a count beyond 64 bits reads as.
  constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
  const struct {
    std::int64_t count;
    std::int64_t written;
  } counts[] = {{0, 1}, {-3, 1}, {1, 1}, {100, 100}, {largest, largest}};
  for (const auto& entry : counts) {
    SCOPED_TRACE(entry.count);
    const Recipe recipe = design(box40, {{Feature::HoleCircle{entry.count, 2, 10}}}).recipe();
    EXPECT_EQ(recipe.steps[3].count, entry.written);
  }
  // Counts are left to the interpreter to refuse.
  try {
    RecipeInterpreter::validate(design(box40, {{Feature::HoleCircle{100, 2, 10}}}).recipe());
    ADD_FAILURE() << "a circle of 100 holes passed";
  } catch (const RecipeError& error) {
    EXPECT_EQ(error, RecipeError::outOfRange(3, "count"));
  }
  EXPECT_EQ(design(box40, {}, "  Support \n").recipe().title, "Support");
}

// The slice of `solid` between heights z and z + 1.
Solid sliceAt(const Solid& solid, double z) {
  return solid.intersection(Solid::box(400, 400, 1).translated(Millimeters(0), Millimeters(0), Millimeters(z)));
}

TEST(GeneratedDesignRecipeTests, HolesCrossObjectsTallerThanTheUsualCutter) {
  const GeneratedDesign tall = design(Shape{Shape::Cylinder{10, 250}}, {{Feature::Hole{3, 0, 0}}});
  const Recipe recipe = tall.recipe();
  // From a millimetre below the bed to a millimetre above the top.
  EXPECT_EQ(recipe.steps[1], cylinder(3, 252));
  EXPECT_EQ(recipe.steps[2], translate(1, 0, 0, -1));
  EXPECT_EQ(tall.problem(), std::nullopt);

  const Solid part = RecipeInterpreter::build(recipe);
  testing::expectClosedSolid(part);
  EXPECT_EQ(part.genus(), 1);
  const Solid slice = sliceAt(part, 249);
  EXPECT_EQ(slice.genus(), 1);
  // Polygonal circles fall a little short of true ones: 2 % covers the standard tessellation.
  const double ring = std::numbers::pi * (10 * 10 - 3 * 3);
  EXPECT_NEAR(slice.volume().value, ring, 0.02 * ring);

  // Below the threshold the usual cutter still reaches a millimetre over the top; an add raises it.
  EXPECT_EQ(design(Shape{Shape::Cylinder{10, 198}}, {{Feature::Hole{3, 0, 0}}}).recipe().steps[2].z, -100);
  const GeneratedDesign stacked =
      design(Shape{Shape::Cylinder{10, 150}},
             {{Feature::HoleCircle{3, 1, 5}}, {Feature::Add{{Shape::Sphere{30}}, 0, 0, 150}}});
  EXPECT_EQ(stacked.recipe().steps[1], cylinder(1, 212));
  EXPECT_EQ(stacked.recipe().steps[2], translate(1, 5, 0, -1));
}

TEST(GeneratedDesignRecipeTests, Problems) {
  const struct {
    const char* name;
    GeneratedDesign design;
    std::optional<std::string> problem;
  } cases[] = {
      {"hole touching the side", design(box40, {{Feature::Hole{3, 17, 0}}}),
       "le trou de l'opération 1 est hors de l'objet"},
      {"hole just inside", design(box40, {{Feature::Hole{3, 16.9, 0}}}), std::nullopt},
      {"hole off a box's depth", design(Shape{Shape::Box{40, 10, 5}}, {{Feature::Hole{3, 0, 2}}}),
       "le trou de l'opération 1 est hors de l'objet"},
      {"hole in a round base", design(Shape{Shape::Cylinder{10, 5}}, {{Feature::Hole{4.9, 3, 4}}}), std::nullopt},
      {"hole out of a round base", design(Shape{Shape::Cylinder{10, 5}}, {{Feature::Hole{5, 3, 4}}}),
       "le trou de l'opération 1 est hors de l'objet"},
      {"hole in a hexPrism, against half its width", design(Shape{Shape::HexPrism{30, 5}}, {{Feature::Hole{5, 10, 0}}}),
       "le trou de l'opération 1 est hors de l'objet"},
      {"hole circle on a shallow box: only the hole at y = 0 counts",
       design(Shape{Shape::Box{40, 10, 5}}, {{Feature::HoleCircle{4, 3, 15}}}), std::nullopt},
      {"hole circle out of a cylinder", design(Shape{Shape::Cylinder{10, 5}}, {{Feature::HoleCircle{4, 3, 7}}}),
       "le cercle de trous de l'opération 1 dépasse l'objet"},
      {"fillet on a cone", design(Shape{Shape::Cone{10, 20}}, {{Feature::FilletTop{1}}}),
       "l'opération 1 chanfreine ou arrondit le haut d'un cône ou d'une sphère, impossible : retire-la"},
      {"chamfer on a sphere", design(Shape{Shape::Sphere{10}}, {{Feature::ChamferTop{1}}}),
       "l'opération 1 chanfreine ou arrondit le haut d'un cône ou d'une sphère, impossible : retire-la"},
      {"fillet on a tube", design(Shape{Shape::Tube{10, 8, 20}}, {{Feature::FilletTop{0.5}}}), std::nullopt},
      {"add repeating the base", design(box40, {{Feature::Add{box40, 0, 0, 0}}}),
       "l'opération 1 reproduit la forme de base au même endroit"},
      {"add of the base one millimetre up", design(box40, {{Feature::Add{box40, 0, 0, 1}}}), std::nullopt},
      {"cut of another box in place", design(box40, {{Feature::Cut{{Shape::Box{40, 40, 5}}, 0, 0, 0}}}), std::nullopt},
      {"second feature first at fault",
       design(box40, {{Feature::Hole{3, 0, 0}}, {Feature::Hole{3, 18, 0}}, {Feature::Add{box40, 0, 0, 0}}}),
       "le trou de l'opération 2 est hors de l'objet"},
      {"shell and engraving always fit",
       design(Shape{Shape::Sphere{5}}, {{Feature::Shell{1}}, {Feature::EngraveTop{"", 0}}}), std::nullopt},
      {"hole through an object taller than a cutter can be",
       design(Shape{Shape::Cylinder{10, 250}},
              {{Feature::Add{{Shape::Cylinder{5, 50}}, 0, 0, 250}}, {Feature::Hole{2, 0, 0}}}),
       "l'objet est trop haut pour que le trou de l'opération 2 le traverse"},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    EXPECT_EQ(testCase.design.problem(), testCase.problem);
  }
}

TEST(GeneratedDesignRecipeTests, ValidityAndTopFinishingRepair) {
  const GeneratedDesign filletedSphere = design(Shape{Shape::Sphere{10}}, {{Feature::FilletTop{1}}});
  EXPECT_TRUE(filletedSphere.validityProblem().has_value());
  EXPECT_EQ(filletedSphere.withoutTopFinishing(), design(Shape{Shape::Sphere{10}}, {}));

  // A refused measure is the interpreter's text.
  EXPECT_EQ(design(Shape{Shape::Box{400, 10, 10}}, {}).validityProblem(), "width hors plage à l'étape 0");
  // Too tall for its hole: the cutter stays buildable, and the check names the hole.
  EXPECT_EQ(design(Shape{Shape::Cylinder{10, 250}},
                   {{Feature::Add{{Shape::Cylinder{5, 50}}, 0, 0, 250}}, {Feature::Hole{2, 0, 0}}})
                .validityProblem(),
            "l'objet est trop haut pour que le trou de l'opération 2 le traverse");

  const struct {
    const char* name;
    GeneratedDesign design;
  } unrepaired[] = {
      {"nothing to drop", design(box40, {{Feature::Hole{3, 18, 0}}})},
      {"still wrong without it", design(box40, {{Feature::ChamferTop{1}}, {Feature::Hole{3, 18, 0}}})},
  };
  for (const auto& testCase : unrepaired) {
    SCOPED_TRACE(testCase.name);
    EXPECT_EQ(testCase.design.withoutTopFinishing(), std::nullopt);
  }
}

}  // namespace generatedDesignRecipeTests
}  // namespace zelto
