#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/EncodingError.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/StructuralSection.hpp"

namespace zelto {
namespace structuralSectionTests {

using Section = StructuralSection;

Point2D pt(double x, double y) { return Point2D{Millimeters{x}, Millimeters{y}}; }

struct Outline {
  const char* label;
  Section section;
  std::size_t contourCount;
  std::size_t pointCount;  // over all contours
  double area;
  double width;
  double height;
};

void PrintTo(const Outline& c, std::ostream* out) { *out << c.label; }

class StructuralSectionOutlines : public ::testing::TestWithParam<Outline> {};

// Every outline is one counter-clockwise simple contour (the tube adds a clockwise hole) with the
// section's closed-form area, its bounding box centred on the origin.
TEST_P(StructuralSectionOutlines, AreCentredSimpleAndOfTheirArea) {
  const Outline& c = GetParam();
  const Profile2D profile = c.section.profile();
  ASSERT_EQ(profile.contours.size(), c.contourCount);
  std::size_t points = 0;
  for (const auto& contour : profile.contours) points += contour.size();
  EXPECT_EQ(points, c.pointCount);
  EXPECT_GT(Profile2D(profile.contours.front()).signedArea().value, 0.0);
  EXPECT_NEAR(profile.signedArea().value, c.area, 1e-9 * c.area);
  EXPECT_TRUE(profile.isSimple());
  EXPECT_EQ(profile, profile.normalizedWinding());
  const auto bounds = profile.bounds();
  ASSERT_TRUE(bounds.has_value());
  EXPECT_NEAR(bounds->min.x.value, -c.width / 2, 1e-12);
  EXPECT_NEAR(bounds->max.x.value, c.width / 2, 1e-12);
  EXPECT_NEAR(bounds->min.y.value, -c.height / 2, 1e-12);
  EXPECT_NEAR(bounds->max.y.value, c.height / 2, 1e-12);
  EXPECT_NO_THROW(profile.validateShape());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StructuralSectionOutlines,
    ::testing::Values(Outline{"angle", Section::angle(30, 20, 3), 1, 6, 3.0 * (30 + 20 - 3), 30, 20},
                      Outline{"channel", Section::channel(40, 25, 4), 1, 8, 40.0 * 25 - 32.0 * 21, 40, 25},
                      Outline{"tee", Section::tee(30, 25, 3), 1, 8, 30.0 * 3 + 3.0 * 22, 30, 25},
                      Outline{"iBeam", Section::iBeam(40, 60, 4, 3), 1, 12, 2 * 40.0 * 4 + 3.0 * 52, 40, 60},
                      Outline{"squareTube", Section::squareTube(25, 2), 2, 8, 625.0 - 441.0, 25, 25},
                      Outline{"thinTube", Section::squareTube(20, 9.99), 2, 8, 400 - 0.02 * 0.02, 20, 20}),
    [](const ::testing::TestParamInfo<Outline>& info) { return std::string(info.param.label); });

TEST(StructuralSection, AngleIsTheLMovedByHalfItsBounds) {
  const Profile2D expected(
      Profile2D::Contour{pt(-15, -10), pt(15, -10), pt(15, -7), pt(-12, -7), pt(-12, 10), pt(-15, 10)});
  EXPECT_EQ(Section::angle(30, 20, 3).profile(), expected);
}

TEST(StructuralSection, TeeHasItsFlangeOnTopAndItsStemCentred) {
  // Width 10, height 8, thickness 2: stem from x = 4 to 6 before centring.
  const Profile2D expected(
      Profile2D::Contour{pt(-1, -4), pt(1, -4), pt(1, 2), pt(5, 2), pt(5, 4), pt(-5, 4), pt(-5, 2), pt(-1, 2)});
  EXPECT_EQ(Section::tee(10, 8, 2).profile(), expected);
}

TEST(StructuralSection, SquareTubeHoleIsTheInnerSquareClockwise) {
  const Profile2D profile = Section::squareTube(20, 9.99).profile();
  ASSERT_EQ(profile.contours.size(), 2u);
  EXPECT_EQ(profile.contours[0], Profile2D::rectangle(20, 20).contours[0]);
  const Profile2D hole(profile.contours[1]);
  EXPECT_NEAR(hole.signedArea().value, -0.02 * 0.02, 1e-12);
  const auto bounds = hole.bounds();
  ASSERT_TRUE(bounds.has_value());
  EXPECT_NEAR(bounds->max.x.value, 0.01, 1e-12);
  EXPECT_NEAR(bounds->min.y.value, -0.01, 1e-12);
}

struct Refusal {
  Section section;
  std::string name;
  std::string reason;
};

void PrintTo(const Refusal& c, std::ostream* out) { *out << c.name << ": " << c.reason; }

class StructuralSectionRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(StructuralSectionRefusals, NameTheFirstBadDimension) {
  const Refusal& c = GetParam();
  try {
    (void)c.section.profile();
    ADD_FAILURE() << "expected a refusal of \"" << c.name << "\"";
  } catch (const GeometryError& error) {
    EXPECT_EQ(error, GeometryError::invalidParameter(c.name, c.reason)) << error.description();
  }
}

const std::string tooThick = "trop épaisse pour la section.";

INSTANTIATE_TEST_SUITE_P(
    Cases, StructuralSectionRefusals,
    ::testing::Values(
        Refusal{Section::angle(30, 20, 20), "thickness", tooThick},
        Refusal{Section::angle(0, 20, 2), "width", "doit être strictement positif (reçu 0.0 mm)."},
        Refusal{Section::angle(30, 20, -1), "thickness", "doit être strictement positif (reçu -1.0 mm)."},
        Refusal{Section::channel(10, 20, 5), "thickness", tooThick},
        Refusal{Section::channel(-4, 20, 1), "width", "doit être strictement positif (reçu -2.0 mm)."},
        Refusal{Section::channel(40, 3, 3), "thickness", tooThick},
        Refusal{Section::tee(10, 10, 10), "thickness", tooThick},
        Refusal{Section::tee(10, 0.5, 1), "thickness", tooThick},
        Refusal{Section::iBeam(20, 10, 5, 1), "flangeThickness", tooThick},
        Refusal{Section::iBeam(10, 10, 4, 10), "webThickness", tooThick},
        Refusal{Section::iBeam(10, -3, 1, 1), "height", "doit être strictement positif (reçu -1.5 mm)."},
        // The flange is checked before the web's own positivity.
        Refusal{Section::iBeam(10, 10, 6, -1), "flangeThickness", tooThick},
        Refusal{Section::iBeam(10, 10, 2, 0), "webThickness", "doit être strictement positif (reçu 0.0 mm)."},
        Refusal{Section::squareTube(20, 10), "wallThickness", tooThick},
        Refusal{Section::squareTube(-6, 1), "width", "doit être strictement positif (reçu -3.0 mm)."},
        Refusal{Section::squareTube(20, 0), "wallThickness", "doit être strictement positif (reçu 0.0 mm)."}));

TEST(StructuralSection, NonFiniteDimensionsAreRefusedByName) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  const std::vector<std::pair<Section, std::string>> cases = {
      {Section::angle(30, nan, 2), "height"},   {Section::channel(infinity, 20, 2), "width"},
      {Section::tee(10, 10, nan), "thickness"}, {Section::iBeam(10, 10, 2, infinity), "webThickness"},
      {Section::squareTube(nan, 1), "width"},
  };
  for (const auto& [section, name] : cases) {
    try {
      (void)section.profile();
      ADD_FAILURE() << name;
    } catch (const GeometryError& error) {
      EXPECT_EQ(error.kind(), GeometryError::Case::invalidParameter);
      EXPECT_EQ(error.name(), name);
    }
  }
}

TEST(StructuralSection, EqualityAndHashingFollowTheCaseAndEveryValue) {
  EXPECT_EQ(Section::angle(30, 20, 3), Section::angle(30, 20, 3));
  EXPECT_NE(Section::angle(30, 20, 3), Section::angle(30, 20, 3.5));
  EXPECT_NE(Section::angle(30, 20, 3), Section::tee(30, 20, 3));
  EXPECT_NE(Section::channel(30, 20, 3), Section::tee(30, 20, 3));
  EXPECT_NE(Section::iBeam(40, 60, 4, 3), Section::iBeam(40, 60, 3, 4));
  const std::hash<Section> hash;
  EXPECT_EQ(hash(Section::squareTube(25, 2)), hash(Section::squareTube(25, 2)));
  EXPECT_EQ(Section::squareTube(0.0, 2), Section::squareTube(-0.0, 2));
  EXPECT_EQ(hash(Section::squareTube(0.0, 2)), hash(Section::squareTube(-0.0, 2)));
  // The case position is part of the hash, so equal values in different cases spread apart.
  EXPECT_NE(hash(Section::angle(30, 20, 3)), hash(Section::channel(30, 20, 3)));
  EXPECT_NE(hash(Section::channel(30, 20, 3)), hash(Section::tee(30, 20, 3)));
}

TEST(StructuralSectionJson, EncodesOneCaseKeyWithItsLabels) {
  const std::vector<std::pair<Section, const char*>> cases = {
      {Section::angle(30, 20, 3), R"({"angle": {"width": 30, "height": 20, "thickness": 3}})"},
      {Section::channel(40, 25, 4), R"({"channel": {"width": 40, "height": 25, "thickness": 4}})"},
      {Section::tee(30, 25, 3.5), R"({"tee": {"width": 30, "height": 25, "thickness": 3.5}})"},
      {Section::iBeam(40, 60, 4, 3),
       R"({"iBeam": {"width": 40, "height": 60, "flangeThickness": 4, "webThickness": 3}})"},
      {Section::squareTube(25, 2), R"({"squareTube": {"size": 25, "wallThickness": 2}})"},
  };
  for (const auto& [section, text] : cases) {
    const nlohmann::json expected = nlohmann::json::parse(text);
    EXPECT_EQ(nlohmann::json(section), expected) << text;
    EXPECT_EQ(expected.get<Section>(), section) << text;
  }
}

TEST(StructuralSectionJson, IgnoresKeysThatAreNoCase) {
  const auto json = nlohmann::json::parse(R"({"note": 1, "squareTube": {"size": 25, "wallThickness": 2, "x": 0}})");
  EXPECT_EQ(json.get<Section>(), Section::squareTube(25, 2));
}

TEST(StructuralSectionJson, RefusesAnythingButExactlyOneCompleteCase) {
  struct Case {
    const char* text;
    DecodingError::Kind kind;
    const char* description;  // checked when not null
  };
  const Case cases[] = {
      {R"({})", DecodingError::Kind::typeMismatch, "Invalid number of keys found, expected one."},
      {R"({"angle": {"width": 30, "height": 20, "thickness": 3}, "tee": {"width": 30, "height": 20, "thickness": 3}})",
       DecodingError::Kind::typeMismatch, "Invalid number of keys found, expected one."},
      {R"({"hexagon": {"size": 3}})", DecodingError::Kind::typeMismatch, "Invalid number of keys found, expected one."},
      {R"({"tee": {"width": 30, "height": 20}})", DecodingError::Kind::keyNotFound, nullptr},
      {R"({"squareTube": {"size": "25", "wallThickness": 2}})", DecodingError::Kind::typeMismatch, nullptr},
      {R"({"iBeam": {"width": 40, "height": 60, "flangeThickness": null, "webThickness": 3}})",
       DecodingError::Kind::valueNotFound, nullptr},
      {R"([1, 2])", DecodingError::Kind::typeMismatch, nullptr},
  };
  for (const Case& c : cases) {
    try {
      (void)nlohmann::json::parse(c.text).get<Section>();
      ADD_FAILURE() << c.text;
    } catch (const DecodingError& error) {
      EXPECT_EQ(error.kind(), c.kind) << c.text << ": " << error.what();
      if (c.description != nullptr) {
        EXPECT_EQ(error.description(), c.description) << c.text;
      }
    }
  }
}

TEST(StructuralSectionJson, NonFiniteValuesAreNotWritten) {
  EXPECT_THROW((void)nlohmann::json(Section::angle(std::numeric_limits<double>::infinity(), 2, 1)), EncodingError);
}

}  // namespace structuralSectionTests
}  // namespace zelto
