#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ZeltoGeometry/Support/SolidChecks.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoTemplates/Recipes/RecipeInterpreter.hpp"
#include "ZeltoTemplates/Recipes/RecipeWorkEstimate.hpp"

namespace zelto {
namespace recipeInterpreterTests {

using Op = RecipeOperation;
using testing::expectBounds;
using testing::expectClosedSolid;
using testing::expectVolume;
using testing::polygonArea;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// The error `operation` throws; nothing when it succeeds.
std::optional<RecipeError> errorOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const RecipeError& error) {
    return error;
  }
  return std::nullopt;
}

std::optional<RecipeError> validationError(const Recipe& recipe) {
  return errorOf([&] { RecipeInterpreter::validate(recipe); });
}

RecipeStep box(double width = 40, double depth = 20, double height = 5) {
  return RecipeStep{.operation = Op::box, .width = width, .depth = depth, .height = height};
}

RecipeStep unary(Op operation, std::int64_t input) { return RecipeStep{.operation = operation, .inputs = {input}}; }

RecipeStep pattern(std::int64_t input, std::int64_t count) {
  RecipeStep step = unary(Op::linearPattern, input);
  step.count = count;
  step.x = 1;
  return step;
}

// A chain: a box followed by `translations` translations, each of the step before.
Recipe translatedBox(std::size_t translations) {
  Recipe recipe{"Pavé", {box()}};
  for (std::size_t i = 0; i < translations; ++i) {
    RecipeStep step = unary(Op::translate, static_cast<std::int64_t>(i));
    step.x = 1;
    recipe.steps.push_back(step);
  }
  return recipe;
}

// A recipe of one step that reads no input and whose fields are then adjusted.
Recipe single(RecipeStep step) { return Recipe{"Essai", {std::move(step)}}; }

Recipe onBox(RecipeStep step) { return Recipe{"Essai", {box(), std::move(step)}}; }

std::string repeated(const std::string& text, std::size_t times) {
  std::string result;
  for (std::size_t i = 0; i < times; ++i) result += text;
  return result;
}

struct ValidationCase {
  const char* name;
  Recipe recipe;
  std::optional<RecipeError> expected;  // nothing: accepted
};

std::string caseName(const ::testing::TestParamInfo<ValidationCase>& info) { return info.param.name; }

class RecipeValidation : public ::testing::TestWithParam<ValidationCase> {};

TEST_P(RecipeValidation, ReportsTheFirstFailure) {
  const ValidationCase& c = GetParam();
  const std::optional<RecipeError> error = validationError(c.recipe);
  if (!c.expected) {
    EXPECT_FALSE(error.has_value()) << (error ? error->what() : "");
  } else {
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, *c.expected) << error->what();
  }
}

Recipe unionOf(std::vector<std::int64_t> inputs, std::size_t sources) {
  Recipe recipe{"Union", {}};
  for (std::size_t i = 0; i < sources; ++i) recipe.steps.push_back(box());
  recipe.steps.push_back(RecipeStep{.operation = Op::union_, .inputs = std::move(inputs)});
  return recipe;
}

// `count` valid steps (count >= 31): boxes united six at a time, then translations. Depth stays
// far below the limit.
Recipe manySteps(std::size_t count) {
  Recipe recipe{"Boîtes", {box()}};
  for (int group = 0; group < 6; ++group) {
    const auto previous = static_cast<std::int64_t>(recipe.steps.size() - 1);
    for (int i = 0; i < 4; ++i) recipe.steps.push_back(box());
    recipe.steps.push_back(RecipeStep{.operation = Op::union_,
                                      .inputs = {previous, previous + 1, previous + 2, previous + 3, previous + 4}});
  }
  while (recipe.steps.size() < count) {
    RecipeStep step = unary(Op::translate, static_cast<std::int64_t>(recipe.steps.size() - 1));
    step.z = 1;
    recipe.steps.push_back(step);
  }
  return recipe;
}

Recipe withField(RecipeStep step, const std::function<void(RecipeStep&)>& change) {
  change(step);
  return single(std::move(step));
}

RecipeStep engraving(std::string text) {
  RecipeStep step = unary(Op::engrave, 0);
  step.text = std::move(text);
  step.height = 5;
  return step;
}

RecipeStep outline(std::size_t values) {
  std::vector<double> points;
  for (std::size_t i = 0; i < values; ++i) {
    // A convex polygon, so that the count alone decides.
    const double angle = static_cast<double>(i / 2) * 0.01;
    points.push_back(i % 2 == 0 ? 50 * std::cos(angle) : 50 * std::sin(angle));
  }
  return RecipeStep{.operation = Op::outline, .height = 2, .points = points};
}

RecipeStep extrusion(Profile2D profile) {
  return RecipeStep{.operation = Op::extrude, .height = 2, .profile = std::move(profile)};
}

Profile2D::Contour square(double x, double y, double side) {
  return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
}

// 32 characters, one of them a thumbs-up with a skin tone (two scalars).
const std::string thirtyTwoWithEmoji = repeated("a", 31) + "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";
// "e" with three combining marks: one character of four scalars.
const std::string heavilyAccented = "e\xCC\x81\xCC\x82\xCC\x83";

std::vector<ValidationCase> structureCases() {
  std::vector<ValidationCase> cases;
  cases.push_back({"Empty", Recipe{"Rien", {}}, RecipeError::empty()});
  cases.push_back({"ThirtyTwoSteps", manySteps(32), std::nullopt});
  cases.push_back({"ThirtyThreeSteps", manySteps(33), RecipeError::tooManySteps(33)});
  cases.push_back({"ThirtyThreeStepsWhateverTheyHold",
                   Recipe{"N", std::vector<RecipeStep>(33, RecipeStep{.operation = Op::union_})},
                   RecipeError::tooManySteps(33)});
  cases.push_back({"SingleBox", single(box()), std::nullopt});
  cases.push_back({"DepthSixteen", translatedBox(15), std::nullopt});
  cases.push_back({"DepthSeventeen", translatedBox(16), RecipeError::tooDeep(17)});
  {
    // The deepest input decides, wherever it stands among the inputs.
    Recipe recipe = translatedBox(15);
    recipe.steps.push_back(box());
    recipe.steps.push_back(RecipeStep{.operation = Op::union_, .inputs = {16, 15}});
    cases.push_back({"DeepestInputDecides", recipe, RecipeError::tooDeep(17)});
  }
  cases.push_back({"SameInputTwice", unionOf({0, 0}, 1), RecipeError::inputReused(0)});
  {
    Recipe recipe = unionOf({0, 1}, 2);
    recipe.steps.push_back(RecipeStep{.operation = Op::union_, .inputs = {1, 2}});
    cases.push_back({"InputReusedByLaterStep", recipe, RecipeError::inputReused(1)});
  }
  cases.push_back(
      {"InputIsTheStepItself", Recipe{"T", {box(), box(), unary(Op::translate, 2)}}, RecipeError::invalidInput(2, 2)});
  cases.push_back(
      {"NegativeInput", Recipe{"T", {box(), box(), unary(Op::translate, -1)}}, RecipeError::invalidInput(2, -1)});
  cases.push_back({"UnusedStep", Recipe{"T", {box(), box(), unary(Op::translate, 1)}}, RecipeError::unusedStep(0)});
  cases.push_back({"UnionOfOne", unionOf({0}, 1), RecipeError::wrongInputCount(1, {2, 6}, 1)});
  cases.push_back({"UnionOfSeven", unionOf({0, 1, 2, 3, 4, 5, 6}, 7), RecipeError::wrongInputCount(7, {2, 6}, 7)});
  {
    RecipeStep withInput = box();
    withInput.inputs = {0};
    cases.push_back({"BoxWithInput", Recipe{"T", {box(), withInput}}, RecipeError::wrongInputCount(1, {0, 0}, 1)});
  }
  // Arity is checked before inputs, inputs before fields, fields before unused steps.
  {
    RecipeStep bad = unary(Op::translate, 5);
    bad.x = 400;
    cases.push_back({"InputBeforeField", Recipe{"T", {box(), bad}}, RecipeError::invalidInput(1, 5)});
    RecipeStep wide = box(400);
    cases.push_back({"FieldBeforeUnused", Recipe{"T", {box(), wide}}, RecipeError::outOfRange(1, "width")});
  }
  return cases;
}

std::vector<ValidationCase> fieldCases() {
  std::vector<ValidationCase> cases;
  const RecipeStep tube{.operation = Op::tube, .height = 10, .radius = 5, .innerRadius = 4.9};
  cases.push_back({"TubeMissingRadiusAndHeight", single(RecipeStep{.operation = Op::tube, .innerRadius = 1}),
                   RecipeError::missingField(0, "radius")});
  cases.push_back({"ExtrudeMissingHeight", single(RecipeStep{.operation = Op::extrude, .profile = Profile2D()}),
                   RecipeError::missingField(0, "height")});
  cases.push_back({"TubeAccepted", single(tube), std::nullopt});
  cases.push_back({"TubeWithoutWall", withField(tube, [](RecipeStep& s) { s.innerRadius = 5; }),
                   RecipeError::outOfRange(0, "innerRadius")});
  cases.push_back({"UnreadAngleStillChecked", withField(box(), [](RecipeStep& s) { s.angle = 0; }),
                   RecipeError::outOfRange(0, "angle")});
  cases.push_back({"SmallestAndLargestMeasure", single(box(0.1, 20, 300)), std::nullopt});
  cases.push_back({"TooThin", single(box(0.09)), RecipeError::outOfRange(0, "width")});
  cases.push_back({"TooHigh", single(box(40, 20, 300.5)), RecipeError::outOfRange(0, "height")});
  cases.push_back({"NaNDepth", single(box(40, nan)), RecipeError::outOfRange(0, "depth")});
  cases.push_back({"InfiniteRadius", single(RecipeStep{.operation = Op::sphere, .radius = infinity}),
                   RecipeError::outOfRange(0, "radius")});
  // Ranges go in field order: width before height.
  cases.push_back({"FirstFieldInOrder", single(box(0, 20, 0)), RecipeError::outOfRange(0, "width")});
  const auto translate = [](double x) {
    RecipeStep step = unary(Op::translate, 0);
    step.x = x;
    return onBox(step);
  };
  const auto rotate = [](double x) {
    RecipeStep step = unary(Op::rotate, 0);
    step.x = x;
    return onBox(step);
  };
  cases.push_back({"TranslateFarLeft", translate(-300), std::nullopt});
  cases.push_back({"TranslateTooFar", translate(350), RecipeError::outOfRange(1, "x")});
  cases.push_back({"TranslateNaN", translate(nan), RecipeError::outOfRange(1, "x")});
  cases.push_back({"RotateAlmostATurn", rotate(350), std::nullopt});
  cases.push_back({"RotateBeyondATurn", rotate(361), RecipeError::outOfRange(1, "x")});
  cases.push_back({"PatternOfNone", onBox(pattern(0, 0)), RecipeError::outOfRange(1, "count")});
  cases.push_back({"PatternOfFiftyOne", onBox(pattern(0, 51)), RecipeError::outOfRange(1, "count")});
  cases.push_back({"PatternOfFifty", onBox(pattern(0, 50)), std::nullopt});
  cases.push_back({"RevolveAngleZero",
                   single(RecipeStep{.operation = Op::revolve, .angle = 0, .profile = Profile2D(square(1, 0, 5))}),
                   RecipeError::outOfRange(0, "angle")});
  cases.push_back({"RevolveFullTurn",
                   single(RecipeStep{.operation = Op::revolve, .angle = 360, .profile = Profile2D(square(1, 0, 5))}),
                   std::nullopt});
  return cases;
}

std::vector<ValidationCase> textCases() {
  std::vector<ValidationCase> cases;
  cases.push_back({"Empty", onBox(engraving("")), RecipeError::outOfRange(1, "text")});
  cases.push_back({"ThirtyThreeCharacters", onBox(engraving(repeated("a", 33))), RecipeError::outOfRange(1, "text")});
  cases.push_back({"ThirtyTwoWithEmoji", onBox(engraving(thirtyTwoWithEmoji)), std::nullopt});
  cases.push_back({"ThirtyTwoAccentedCharacters", onBox(engraving(repeated(heavilyAccented, 32))), std::nullopt});
  // Still 32 characters, but 160 scalars.
  cases.push_back({"TooManyCombiningMarks", onBox(engraving(repeated(heavilyAccented + "\xCC\x84", 32))),
                   RecipeError::outOfRange(1, "text")});
  cases.push_back({"ThousandsOfMarksOnOneCharacter", onBox(engraving("a" + repeated("\xCC\x81", 5000))),
                   RecipeError::outOfRange(1, "text")});
  cases.push_back({"LineFeed", onBox(engraving("ab\ncd")), RecipeError::outOfRange(1, "text")});
  cases.push_back({"CarriageReturnLineFeed", onBox(engraving("ab\r\ncd")), RecipeError::outOfRange(1, "text")});
  cases.push_back({"NextLine",
                   onBox(engraving("ab\xC2\x85"
                                   "cd")),
                   RecipeError::outOfRange(1, "text")});
  cases.push_back({"LineSeparator", onBox(engraving("ab\xE2\x80\xA8")), RecipeError::outOfRange(1, "text")});
  cases.push_back({"ParagraphSeparator", onBox(engraving("\xE2\x80\xA9")), RecipeError::outOfRange(1, "text")});
  cases.push_back({"Tab", onBox(engraving("a\tb")), std::nullopt});
  cases.push_back({"InvalidByte", onBox(engraving("ab\xFF")), RecipeError::outOfRange(1, "text")});
  cases.push_back({"TruncatedSequence", onBox(engraving("ab\xC3")), RecipeError::outOfRange(1, "text")});
  cases.push_back({"EncodedSurrogate", onBox(engraving("\xED\xA0\x80")), RecipeError::outOfRange(1, "text")});
  cases.push_back({"OverlongSlash", onBox(engraving("\xC0\xAF")), RecipeError::outOfRange(1, "text")});
  cases.push_back({"MissingHeight", onBox(RecipeStep{.operation = Op::engrave, .inputs = {0}, .text = "A"}),
                   RecipeError::missingField(1, "height")});
  return cases;
}

std::vector<ValidationCase> pointCases() {
  std::vector<ValidationCase> cases;
  cases.push_back({"FiveValues", single(outline(5)), RecipeError::outOfRange(0, "points")});
  cases.push_back({"SevenValues", single(outline(7)), RecipeError::outOfRange(0, "points")});
  cases.push_back({"FiveHundredFourteenValues", single(outline(514)), RecipeError::outOfRange(0, "points")});
  cases.push_back({"SixValues", single(outline(6)), std::nullopt});
  cases.push_back({"FiveHundredTwelveValues", single(outline(512)), std::nullopt});
  cases.push_back({"FarPoint", withField(outline(6), [](RecipeStep& s) { (*s.points)[3] = 300.5; }),
                   RecipeError::outOfRange(0, "points")});
  cases.push_back({"NaNPoint", withField(outline(6), [](RecipeStep& s) { (*s.points)[0] = nan; }),
                   RecipeError::outOfRange(0, "points")});
  return cases;
}

std::vector<ValidationCase> profileCases() {
  std::vector<ValidationCase> cases;
  std::vector<Profile2D::Contour> nine;
  for (int i = 0; i < 9; ++i) nine.push_back(square(i * 10.0, 0, 5));
  cases.push_back({"NineContours", single(extrusion(Profile2D(nine))), RecipeError::outOfRange(0, "profile")});
  nine.pop_back();
  cases.push_back({"EightContours", single(extrusion(Profile2D(nine))), std::nullopt});
  cases.push_back({"NoContour", single(extrusion(Profile2D())), RecipeError::outOfRange(0, "profile")});
  const auto circle = [](std::size_t n) {
    Profile2D::Contour contour;
    for (std::size_t i = 0; i < n; ++i) {
      const double angle = 2 * 3.141592653589793 * static_cast<double>(i) / static_cast<double>(n);
      contour.push_back({50 * std::cos(angle), 50 * std::sin(angle)});
    }
    return Profile2D(contour);
  };
  cases.push_back({"TwoHundredFiftySixPoints", single(extrusion(circle(256))), std::nullopt});
  cases.push_back(
      {"TwoHundredFiftySevenPoints", single(extrusion(circle(257))), RecipeError::outOfRange(0, "profile")});
  cases.push_back({"TwoPoints", single(extrusion(Profile2D(Profile2D::Contour{{0, 0}, {1, 1}}))),
                   RecipeError::outOfRange(0, "profile")});
  cases.push_back({"SelfCrossing", single(extrusion(Profile2D(Profile2D::Contour{{0, 0}, {10, 10}, {10, 0}, {0, 10}}))),
                   RecipeError::outOfRange(0, "profile")});
  cases.push_back({"NoArea", single(extrusion(Profile2D(Profile2D::Contour{{0, 0}, {5, 0}, {10, 0}}))),
                   RecipeError::outOfRange(0, "profile")});
  cases.push_back(
      {"FarCorner", single(extrusion(Profile2D(square(290, 0, 20)))), RecipeError::outOfRange(0, "profile")});
  cases.push_back(
      {"Clockwise", single(extrusion(Profile2D(Profile2D::Contour{{0, 0}, {0, 5}, {5, 5}, {5, 0}}))), std::nullopt});
  return cases;
}

std::vector<ValidationCase> copyCases() {
  std::vector<ValidationCase> cases;
  cases.push_back({"FullGrid", Recipe{"Grille", {box(1, 1, 1), pattern(0, 50), pattern(1, 50)}}, std::nullopt});
  // 50 × 50 × 50 copies: refused at the pattern that takes the product over the bound.
  cases.push_back({"PatternOfPatternOfPattern",
                   Recipe{"Cubes", {box(1, 1, 1), pattern(0, 50), pattern(1, 50), pattern(2, 50)}},
                   RecipeError::outOfRange(3, "count")});
  {
    RecipeStep around = unary(Op::circularPattern, 2);
    around.count = 2;
    cases.push_back({"CircularCountsToo", Recipe{"Cubes", {box(1, 1, 1), pattern(0, 50), pattern(1, 50), around}},
                     RecipeError::outOfRange(3, "count")});
  }
  {
    // Branches of 50 × 50 each: united, they stay within the bound since no copy is copied again.
    Recipe recipe{"Deux grilles",
                  {box(1, 1, 1), pattern(0, 50), pattern(1, 50), box(1, 1, 1), pattern(3, 50), pattern(4, 50)}};
    recipe.steps.push_back(RecipeStep{.operation = Op::union_, .inputs = {2, 5}});
    cases.push_back({"SideBySideGrids", recipe, std::nullopt});
    RecipeStep twice = pattern(6, 2);
    recipe.steps.push_back(twice);
    cases.push_back({"GridsCopiedAgain", recipe, RecipeError::outOfRange(7, "count")});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Structure, RecipeValidation, ::testing::ValuesIn(structureCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Fields, RecipeValidation, ::testing::ValuesIn(fieldCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Text, RecipeValidation, ::testing::ValuesIn(textCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Points, RecipeValidation, ::testing::ValuesIn(pointCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Profile, RecipeValidation, ::testing::ValuesIn(profileCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Copies, RecipeValidation, ::testing::ValuesIn(copyCases()), caseName);

TEST(RecipeError, EqualityAndHashFollowCaseAndPayload) {
  const std::vector<RecipeError> distinct{
      RecipeError::tooManySteps(33),
      RecipeError::tooManySteps(34),
      RecipeError::tooDeep(33),
      RecipeError::invalidInput(2, 2),
      RecipeError::invalidInput(2, -1),
      RecipeError::inputReused(2),
      RecipeError::unusedStep(2),
      RecipeError::wrongInputCount(1, {2, 6}, 1),
      RecipeError::wrongInputCount(1, {0, 0}, 1),
      RecipeError::missingField(0, "radius"),
      RecipeError::outOfRange(0, "radius"),
      RecipeError::outOfRange(0, "height"),
      RecipeError::geometry(1, GeometryError::engineException()),
      RecipeError::geometry(2, GeometryError::engineException()),
      RecipeError::geometry(2, GeometryError::engineFailure(EngineStatus::resultTooLarge)),
      RecipeError::empty(),
  };
  std::unordered_set<RecipeError> set(distinct.begin(), distinct.end());
  EXPECT_EQ(set.size(), distinct.size());
  for (std::size_t i = 0; i < distinct.size(); ++i) {
    for (std::size_t j = 0; j < distinct.size(); ++j) {
      EXPECT_EQ(distinct[i] == distinct[j], i == j) << i << " " << j;
    }
  }
  EXPECT_EQ(std::hash<RecipeError>{}(RecipeError::outOfRange(3, "count")),
            std::hash<RecipeError>{}(RecipeError::outOfRange(3, "count")));
}

// ---- Running recipes ----

RecipeError runError(const Recipe& recipe) {
  const std::optional<RecipeError> built = errorOf([&] { RecipeInterpreter::build(recipe); });
  const std::optional<RecipeError> verified = errorOf([&] { RecipeInterpreter::verify(recipe); });
  EXPECT_EQ(built, verified);
  EXPECT_TRUE(built.has_value());
  return built.value_or(RecipeError::empty());
}

TEST(RecipeInterpreter, BuildsABox) {
  const Solid solid = RecipeInterpreter::build(single(box()));
  expectClosedSolid(solid);
  expectVolume(solid, 40.0 * 20.0 * 5.0);
  expectBounds(solid, {-20, -10, 0}, {20, 10, 5});
  EXPECT_NO_THROW(RecipeInterpreter::verify(single(box())));
}

TEST(RecipeInterpreter, HoleWithoutPositionIsOnTheAxis) {
  const Solid solid = RecipeInterpreter::build(onBox(RecipeStep{.operation = Op::hole, .inputs = {0}, .radius = 3}));
  expectClosedSolid(solid);
  EXPECT_EQ(solid.genus(), 1);
  const auto sides = static_cast<double>(Tessellation::standard.segmentsForRadius(3.0));
  expectVolume(solid, (800.0 - polygonArea(sides, 3.0)) * 5.0, 1e-3);
  // The hole is centred on the axis: at mid-height its points lie about 3 mm from it, within the
  // chord tolerance, and balance around it.
  const Profile2D section = solid.section(2.5);
  ASSERT_EQ(section.contours.size(), 2u);
  double sumX = 0;
  double sumY = 0;
  for (const Point2D& p : section.contours[1]) {
    EXPECT_NEAR(std::hypot(p.x.value, p.y.value), 3.0, 0.01);
    sumX += p.x.value;
    sumY += p.y.value;
  }
  EXPECT_NEAR(sumX, 0.0, 1e-6);
  EXPECT_NEAR(sumY, 0.0, 1e-6);
}

TEST(RecipeInterpreter, TransformsAndBooleansCombineInOrder) {
  // A 20 mm cube with a 10 mm cube taken out of one corner, then lifted by 7 mm.
  RecipeStep corner = unary(Op::translate, 1);
  corner.x = 5;
  corner.y = 5;
  corner.z = 10;
  RecipeStep lift = unary(Op::translate, 3);
  lift.z = 7;
  const Recipe recipe{
      "Coin",
      {box(20, 20, 20), box(10, 10, 10), corner, RecipeStep{.operation = Op::difference, .inputs = {0, 2}}, lift}};
  // Indices: the difference names 0 and 2, the lift names 3.
  const Solid solid = RecipeInterpreter::build(recipe);
  expectClosedSolid(solid);
  expectVolume(solid, 8000.0 - 1000.0, 1e-9);
  expectBounds(solid, {-10, -10, 7}, {10, 10, 27});
}

TEST(RecipeInterpreter, IntersectionKeepsWhatEveryInputShares) {
  RecipeStep shifted = unary(Op::translate, 1);
  shifted.x = 10;
  RecipeStep rotated = unary(Op::rotate, 3);
  rotated.z = 90;
  const Recipe recipe{"Commun",
                      {box(20, 20, 20), box(20, 20, 20), shifted, box(40, 10, 20), rotated,
                       RecipeStep{.operation = Op::intersection, .inputs = {0, 2, 4}}}};
  const Solid solid = RecipeInterpreter::build(recipe);
  expectClosedSolid(solid);
  // x from 0 to 10 (the two cubes), y from -10 to 10 limited to the turned bar's 10 mm width in x.
  expectVolume(solid, 5.0 * 20.0 * 20.0, 1e-9);
  expectBounds(solid, {0, -10, 0}, {5, 10, 20}, 1e-9);
}

TEST(RecipeInterpreter, OutlineMakesAPlate) {
  const Recipe recipe =
      single(RecipeStep{.operation = Op::outline, .height = 4, .points = std::vector<double>{0, 0, 30, 0, 0, 20}});
  const Solid solid = RecipeInterpreter::build(recipe);
  expectClosedSolid(solid);
  expectVolume(solid, 0.5 * 30 * 20 * 4);
  expectBounds(solid, {0, 0, 0}, {30, 20, 4});
}

TEST(RecipeInterpreter, ExtrudesAProfileWhateverItsWinding) {
  // An outline given clockwise with a hole given counter-clockwise.
  const Profile2D profile(std::vector<Profile2D::Contour>{
      {{0, 0}, {0, 20}, {20, 20}, {20, 0}},
      square(5, 5, 10),
  });
  const Solid solid = RecipeInterpreter::build(single(extrusion(profile)));
  expectClosedSolid(solid);
  EXPECT_EQ(solid.genus(), 1);
  expectVolume(solid, (400.0 - 100.0) * 2.0);
}

TEST(RecipeInterpreter, PatternsCopyTheirInput) {
  RecipeStep row = pattern(0, 4);
  row.x = 10;
  RecipeStep ring = unary(Op::circularPattern, 2);
  ring.count = 3;
  ring.x = 100;
  RecipeStep away = unary(Op::translate, 1);
  away.x = 50;
  const Recipe recipe{"Rangées", {box(5, 5, 5), row, away, ring}};
  const Solid solid = RecipeInterpreter::build(recipe);
  expectClosedSolid(solid);
  expectVolume(solid, 12 * 125.0, 1e-9);
}

TEST(RecipeInterpreter, EngravesWithTheBoldFace) {
  const Solid plain = RecipeInterpreter::build(single(box(60, 20, 5)));
  RecipeStep text = engraving("Zelto");
  text.height = 8;
  const Solid engraved = RecipeInterpreter::build(Recipe{"Étiquette", {box(60, 20, 5), text}});
  expectClosedSolid(engraved);
  EXPECT_LT(engraved.volume().value, plain.volume().value);
  // The default depth takes 0.6 mm off the top only where there is ink.
  const std::optional<BoundingBox> bounds = engraved.boundingBox();
  ASSERT_TRUE(bounds.has_value());
  EXPECT_NEAR(bounds->max.z.value, 5.0, 1e-9);
  EXPECT_GT(plain.volume().value - engraved.volume().value, 0.0);
  EXPECT_LT(plain.volume().value - engraved.volume().value, 60.0 * 20.0 * 0.6);
}

TEST(RecipeInterpreter, EmptyResultNamesTheLastStep) {
  const Recipe recipe{"Rien",
                      {box(10, 10, 10), box(20, 20, 20), RecipeStep{.operation = Op::difference, .inputs = {0, 1}}}};
  EXPECT_EQ(runError(recipe),
            RecipeError::geometry(2, GeometryError::invalidParameter("recipe", "le résultat est vide.")));
}

TEST(RecipeInterpreter, GeometryFailuresNameTheirStep) {
  // A shell thicker than half the part cannot leave a cavity.
  RecipeStep shell = unary(Op::shell, 1);
  shell.thickness = 10;
  RecipeStep lift = unary(Op::translate, 0);
  lift.z = 1;
  const RecipeError error = runError(Recipe{"Coque", {box(10, 10, 10), lift, shell}});
  const auto* geometry = error.get<RecipeError::Geometry>();
  ASSERT_NE(geometry, nullptr) << error.what();
  EXPECT_EQ(geometry->step, 2);
  EXPECT_EQ(geometry->error.kind(), GeometryError::Case::invalidParameter);
}

TEST(RecipeInterpreter, ValidationErrorsComeFirstAndUnchanged) {
  EXPECT_EQ(runError(Recipe{"Rien", {}}), RecipeError::empty());
  EXPECT_EQ(runError(single(box(0))), RecipeError::outOfRange(0, "width"));
}

TEST(RecipeInterpreter, CopiesOfCopiesAreRefusedBeforeAnyWork) {
  // Would be 125 000 boxes; refused by validation, so build never starts the patterns.
  const Recipe recipe{"Cubes", {box(1, 1, 1), pattern(0, 50), pattern(1, 50), pattern(2, 50)}};
  EXPECT_EQ(runError(recipe), RecipeError::outOfRange(3, "count"));
}

// ---- The work budget ----

RecipeStep rowOf(std::int64_t input, std::int64_t count, double x, double y) {
  RecipeStep step = unary(Op::linearPattern, input);
  step.count = count;
  step.x = x;
  step.y = y;
  return step;
}

Profile2D eightRings() {
  std::vector<Profile2D::Contour> contours;
  for (int ring = 0; ring < 8; ++ring) {
    Profile2D::Contour contour;
    for (int i = 0; i < 256; ++i) {
      const double angle = 2.0 * std::numbers::pi * i / 256.0;
      contour.push_back({30.0 + ring * 35.0 + 15.0 * std::cos(angle), 15.0 * std::sin(angle)});
    }
    contours.push_back(contour);
  }
  return Profile2D(contours);
}

struct BudgetCase {
  const char* name;
  Recipe recipe;
  std::int64_t step;
  const char* field;
  const char* reasonStart;  // which budget
};

std::string budgetCaseName(const ::testing::TestParamInfo<BudgetCase>& info) { return info.param.name; }

constexpr const char* overlapping = "les copies se chevauchent sur environ ";
constexpr const char* corefined = "les solides à recouper comptent environ ";
constexpr const char* tooBig = "le résultat compterait environ ";

std::vector<BudgetCase> budgetCases() {
  const RecipeStep cylinder{.operation = Op::cylinder, .height = 5, .radius = 5};
  const RecipeStep bigSphere{.operation = Op::sphere, .radius = 300};
  const RecipeStep ring{.operation = Op::revolve, .angle = 360, .profile = eightRings()};
  RecipeStep hole = unary(Op::hole, 0);
  hole.radius = 50;
  RecipeStep fillet = unary(Op::fillet, 1);
  fillet.radius = 1;
  RecipeStep shell = unary(Op::shell, 0);
  shell.thickness = 0.1;
  RecipeStep around = unary(Op::circularPattern, 0);
  around.count = 13;
  RecipeStep lifted = unary(Op::translate, 1);
  lifted.x = 1;

  std::vector<BudgetCase> cases;
  cases.push_back({"CylindersEveryThreeTenths",
                   Recipe{"Grille", {cylinder, rowOf(0, 50, 0.3, 0), rowOf(1, 50, 0, 0.3)}}, 1, "count", overlapping});
  cases.push_back(
      {"FiveCylindersEveryThreeMillimetres", Recipe{"Rangée", {cylinder, rowOf(0, 5, 3, 0)}}, 1, "count", overlapping});
  cases.push_back(
      {"SpheresEveryMillimetre", Recipe{"Sphères", {bigSphere, rowOf(0, 13, 1, 0)}}, 1, "count", overlapping});
  cases.push_back(
      {"ThinTubesAroundTheirAxis",
       Recipe{"Tubes", {RecipeStep{.operation = Op::tube, .height = 300, .radius = 300, .innerRadius = 299.9}, around}},
       1, "count", overlapping});
  cases.push_back(
      {"TwoLargeSpheresUnited",
       Recipe{"Sphères", {bigSphere, bigSphere, lifted, RecipeStep{.operation = Op::union_, .inputs = {0, 2}}}}, 3,
       "inputs", corefined});
  cases.push_back({"DrilledRevolution", Recipe{"Tores", {ring, hole}}, 1, "inputs", corefined});
  cases.push_back({"DrilledAndFilletedRevolution", Recipe{"Tores", {ring, hole, fillet}}, 1, "inputs", corefined});
  // Fifty spheres set apart: nothing to corefine, but far too many triangles.
  cases.push_back({"SpheresFarApart",
                   Recipe{"Sphères", {RecipeStep{.operation = Op::sphere, .radius = 100}, rowOf(0, 50, 201, 0)}}, 1,
                   "count", tooBig});
  return cases;
}

class RecipeBudget : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(RecipeBudget, RefusesBeforeBuildingNamingTheStep) {
  const BudgetCase& c = GetParam();
  ASSERT_NO_THROW(RecipeInterpreter::validate(c.recipe));
  const RecipeError error = runError(c.recipe);
  const auto* geometry = error.get<RecipeError::Geometry>();
  ASSERT_NE(geometry, nullptr) << error.what();
  EXPECT_EQ(geometry->step, c.step);
  ASSERT_EQ(geometry->error.kind(), GeometryError::Case::invalidParameter);
  EXPECT_EQ(geometry->error.name(), c.field);
  EXPECT_TRUE(geometry->error.reason().starts_with(c.reasonStart)) << geometry->error.reason();
}

INSTANTIATE_TEST_SUITE_P(Recipes, RecipeBudget, ::testing::ValuesIn(budgetCases()), budgetCaseName);

TEST(RecipeInterpreter, WorkIsWeighedBeforeAnyStepRuns) {
  // Step 1 fails when it runs (the shell is thicker than the box); the over-budget pattern after it
  // is reported all the same, so nothing was built before the refusal.
  RecipeStep shell = unary(Op::shell, 0);
  shell.thickness = 10;
  RecipeStep union_{.operation = Op::union_, .inputs = {1, 3}};
  const Recipe recipe{
      "Coque",
      {box(10, 10, 10), shell, RecipeStep{.operation = Op::sphere, .radius = 300}, rowOf(2, 13, 1, 0), union_}};
  const RecipeError error = runError(recipe);
  const auto* geometry = error.get<RecipeError::Geometry>();
  ASSERT_NE(geometry, nullptr) << error.what();
  EXPECT_EQ(geometry->step, 3);
  EXPECT_EQ(geometry->error.name(), "count");
}

TEST(RecipeInterpreter, OverlappingCopiesWithinTheBudgetBuildOneBody) {
  // Three cylinders of radius 5 at 3 mm steps: within the budget, and a row 16 mm long.
  const Recipe recipe{"Rangée", {RecipeStep{.operation = Op::cylinder, .height = 5, .radius = 5}, rowOf(0, 3, 3, 0)}};
  const Solid solid = RecipeInterpreter::build(recipe);
  expectClosedSolid(solid);
  EXPECT_EQ(solid.genus(), 0);
  // The polygon of the standard tessellation lies within 0.01 mm of the circle.
  expectBounds(solid, {-5, -5, 0}, {11, 5, 5}, 0.01);
}

TEST(RecipeWorkEstimate, BoundsWhatEachSourceStepMakes) {
  // Each source step's estimate holds at least the triangles the kernel makes, at most twice as
  // many, and its box holds the solid.
  std::vector<RecipeStep> sources{
      box(40, 20, 5),
      RecipeStep{.operation = Op::hexPrism, .width = 10, .height = 4},
      RecipeStep{.operation = Op::cylinder, .height = 5, .radius = 5},
      RecipeStep{.operation = Op::cone, .height = 30, .radius = 120},
      RecipeStep{.operation = Op::tube, .height = 300, .radius = 300, .innerRadius = 299.9},
      RecipeStep{.operation = Op::sphere, .radius = 0.1},
      RecipeStep{.operation = Op::sphere, .radius = 300},
      outline(512),
      extrusion(Profile2D(std::vector<Profile2D::Contour>{square(0, 0, 40), square(10, 10, 5)})),
      RecipeStep{.operation = Op::revolve, .angle = 360, .profile = eightRings()},
      RecipeStep{.operation = Op::revolve, .angle = 90, .profile = Profile2D(square(20, -5, 10))},
  };
  for (const RecipeStep& step : sources) {
    SCOPED_TRACE(std::string(rawValue(step.operation)));
    const RecipeWorkEstimate estimate = RecipeWorkEstimate::of(step, {});
    const Solid solid = RecipeInterpreter::build(single(step));
    const auto made = static_cast<double>(solid.triangleCount());
    EXPECT_GE(estimate.triangles, made);
    EXPECT_LE(estimate.triangles, 2.0 * made);
    const std::optional<BoundingBox> bounds = solid.boundingBox();
    ASSERT_TRUE(bounds.has_value());
    // Vertices are stored in single precision.
    constexpr double rounding = 1e-4;
    EXPECT_LE(estimate.low[0], bounds->min.x.value + rounding);
    EXPECT_LE(estimate.low[1], bounds->min.y.value + rounding);
    EXPECT_LE(estimate.low[2], bounds->min.z.value + rounding);
    EXPECT_GE(estimate.high[0], bounds->max.x.value - rounding);
    EXPECT_GE(estimate.high[1], bounds->max.y.value - rounding);
    EXPECT_GE(estimate.high[2], bounds->max.z.value - rounding);
  }
}

}  // namespace recipeInterpreterTests
}  // namespace zelto
