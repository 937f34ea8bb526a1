// The measures the brick parts share, and the keys a request sets on them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "ZeltoGeometry/Support/SolidChecks.hpp"
#include "ZeltoTemplates/Bricks/Brick.hpp"
#include "ZeltoTemplates/Bricks/BrickAdapter.hpp"
#include "ZeltoTemplates/Bricks/BrickBookend.hpp"
#include "ZeltoTemplates/Bricks/BrickBox.hpp"
#include "ZeltoTemplates/Bricks/BrickGrid.hpp"
#include "ZeltoTemplates/Bricks/BrickPencilCup.hpp"
#include "ZeltoTemplates/Model/ParameterSchema.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace brickGridTests {

using namespace zelto::testing;

const ParameterField::Kind::Choice& choiceOf(const ParameterField& field) {
  return std::get<ParameterField::Kind::Choice>(field.kind.payload());
}

TEST(BrickGridTests, ScalesAndClutches) {
  std::vector<std::string> raw;
  std::vector<double> factors;
  for (const BrickScale scale : allBrickScales) {
    raw.emplace_back(rawValue(scale));
    factors.push_back(BrickGrid::factor(scale));
  }
  EXPECT_EQ(raw, (std::vector<std::string>{"1", "1.5", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
  for (std::size_t i = 0; i < raw.size(); ++i) {
    EXPECT_EQ(factors[i], std::stod(raw[i]));
  }
  EXPECT_EQ(BrickGrid::clutchOffset(BrickClutch::loose), -0.1);
  EXPECT_EQ(BrickGrid::clutchOffset(BrickClutch::standard), 0);
  EXPECT_EQ(BrickGrid::clutchOffset(BrickClutch::firm), 0.1);
  const ParameterField scale = BrickGrid::scaleField(BrickScale::x4);
  ASSERT_EQ(choiceOf(scale).options.size(), 11u);
  EXPECT_EQ(choiceOf(scale).options[1].label.key(), "×1,5");
  EXPECT_EQ(choiceOf(scale).options[10].label.key(), "×10");
  EXPECT_EQ(scale.kind.defaultValue(), ParameterValue::choice("4"));
  EXPECT_EQ(BrickGrid::clutchField().kind.defaultValue(), ParameterValue::choice("standard"));
}

TEST(BrickGridTests, FootprintsFitTheBedEitherWayRound) {
  EXPECT_NEAR(BrickGrid::length(4, 7), 222.6, 1e-9);
  EXPECT_NEAR(BrickGrid::length(2, 7), 110.6, 1e-9);
  const PrintProfile& standard = PrintProfile::standard();
  const PrintProfile narrow = profileWith([](PrintProfile& p) {
    p.bedWidth = 120;
    p.bedDepth = 230;
  });
  EXPECT_TRUE(BrickGrid::fitsBed(220, 220, standard));
  EXPECT_FALSE(BrickGrid::fitsBed(222.6, 110.6, standard));
  EXPECT_TRUE(BrickGrid::fitsBed(222.6, 110.6, narrow));
  EXPECT_TRUE(BrickGrid::fitsBed(110.6, 222.6, narrow));
  EXPECT_FALSE(BrickGrid::fitsBed(125, 125, narrow));
}

TEST(BrickGridTests, StudsAreOneExtrusionOfCircles) {
  const std::vector<Point2D> centres = BrickGrid::studCentres(3, 2, 1);
  ASSERT_EQ(centres.size(), 6u);
  EXPECT_EQ(centres.front(), (Point2D{-8, -4}));
  EXPECT_EQ(centres[1], (Point2D{0, -4}));
  EXPECT_EQ(centres.back(), (Point2D{8, 4}));
  const Solid studs = BrickGrid::studs(centres, 1, 2.7, 1, 0.1);
  expectVolume(studs, 6 * standardCircleArea(2.45) * 1.7, 1e-9);
  // A 3 × 2 part has two tubes of two contours each; a 1 × 3 part two pins along y.
  EXPECT_EQ(BrickGrid::tubes(3, 2, 1, 0).contours.size(), 4u);
  const Profile2D pins = BrickGrid::tubes(1, 3, 1, 0);
  ASSERT_EQ(pins.contours.size(), 2u);
  EXPECT_NEAR(pins.bounds()->min.y.value, -5.6, 1e-9);
  EXPECT_TRUE(BrickGrid::tubes(1, 1, 1, 0).contours.empty());
  EXPECT_NEAR(BrickGrid::tubeWall(1, 0), 0.855, 1e-12);
}

// The keys a request sets, where the assistant looks for them.
bool hasKey(const ParameterSchema& schema, const std::string& key) {
  return std::any_of(schema.fields.begin(), schema.fields.end(),
                     [&](const ParameterField& field) { return field.key == key; });
}

const ParameterField& field(const ParameterSchema& schema, const std::string& key) {
  return *std::find_if(schema.fields.begin(), schema.fields.end(),
                       [&](const ParameterField& f) { return f.key == key; });
}

bool offers(const ParameterField& choice, const std::string& id) {
  const auto& options = choiceOf(choice).options;
  return std::any_of(options.begin(), options.end(), [&](const ChoiceOption& o) { return o.id == id; });
}

TEST(BrickGridTests, RequestKeysAreWhereTheAssistantLooks) {
  const ParameterSchema brick = Brick::schema();
  const ParameterSchema box = BrickBox::schema();
  const ParameterSchema cup = BrickPencilCup::schema();
  const ParameterSchema bookend = BrickBookend::schema();
  const ParameterSchema adapter = BrickAdapter::schema();
  for (const ParameterSchema* grid : {&brick, &box, &bookend}) {
    EXPECT_TRUE(hasKey(*grid, "studsX") && hasKey(*grid, "studsY"));
  }
  EXPECT_TRUE(hasKey(cup, "studs"));
  EXPECT_FALSE(hasKey(cup, "studsX"));
  for (const ParameterSchema* tall : {&box, &cup, &bookend}) {
    EXPECT_TRUE(hasKey(*tall, "height"));
  }
  for (const ParameterSchema* any : {&brick, &box, &cup, &bookend}) {
    ASSERT_TRUE(hasKey(*any, "clutch"));
    EXPECT_TRUE(offers(field(*any, "scale"), "2"));
    EXPECT_TRUE(offers(field(*any, "scale"), "1.5"));
  }
  EXPECT_TRUE(hasKey(adapter, "clutch"));
  EXPECT_TRUE(offers(field(adapter, "scale"), "1"));
  EXPECT_TRUE(offers(field(adapter, "scale"), "2"));
  EXPECT_FALSE(offers(field(adapter, "scale"), "1.5"));
  EXPECT_TRUE(std::get<ParameterField::Kind::Integer>(field(brick, "plates").kind.payload()).range.contains(1));
  EXPECT_TRUE(offers(field(brick, "top"), "smooth"));
  EXPECT_TRUE(offers(field(brick, "underside"), "solid"));
  for (const char* key : {"unitsX", "unitsY", "magnetHoles"}) {
    EXPECT_TRUE(hasKey(adapter, key)) << key;
  }
}

// Values that no form offers, as a direct call or a stored document may hold them: the texts,
// checks and drawing still answer, and the builder refuses the counts.
TEST(BrickGridTests, ExtremeCountsAreAnsweredOrRefused) {
  const PrintProfile& profile = PrintProfile::standard();
  for (const std::int64_t n :
       {std::numeric_limits<std::int64_t>::min(), std::int64_t{0}, std::numeric_limits<std::int64_t>::max()}) {
    const Brick::Parameters brick{
        n, n, n, Brick::Top::studs, Brick::Underside::tubes, BrickScale::x1, BrickClutch::standard};
    const BrickBox::Parameters box{n, n, 50, 2.4, true, BrickScale::x4, BrickClutch::standard};
    const BrickPencilCup::Parameters cup{n, 96, BrickScale::x1, BrickClutch::standard};
    const BrickBookend::Parameters bookend{n, n, 150, BrickScale::x2, BrickClutch::standard};
    const BrickAdapter::Parameters adapter{n, n, true, BrickScale::x1, BrickClutch::standard};
    EXPECT_NO_THROW({
      brick.validationIssues(profile);
      Brick::dimensions(brick, profile);
      Brick::sectionPlane(brick, profile);
      box.validationIssues(profile);
      BrickBox::dimensions(box, profile);
      BrickBox::sectionPlane(box, profile);
      cup.validationIssues(profile);
      BrickPencilCup::dimensions(cup, profile);
      bookend.validationIssues(profile);
      BrickBookend::dimensions(bookend, profile);
      BrickAdapter::dimensions(adapter, profile);
      BrickAdapter::sectionPlane(adapter, profile);
    });
    EXPECT_TRUE(adapter.validationIssues(profile).empty());
    EXPECT_FALSE(Brick::shortDescription(brick).string().empty());
    EXPECT_NE(refusalOf([&] { Brick::makeSolid(brick, profile); }), "");
    EXPECT_NE(refusalOf([&] { BrickBox::makeSolid(box, profile); }), "");
    EXPECT_NE(refusalOf([&] { BrickPencilCup::makeSolid(cup, profile); }), "");
    EXPECT_NE(refusalOf([&] { BrickBookend::makeSolid(bookend, profile); }), "");
    EXPECT_NE(refusalOf([&] { BrickAdapter::makeSolid(adapter, profile); }), "");
  }
}

}  // namespace brickGridTests
}  // namespace zelto
