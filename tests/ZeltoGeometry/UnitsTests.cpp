#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/EncodingError.hpp"
#include "ZeltoGeometry/BoundingBox.hpp"
#include "ZeltoGeometry/Point2D.hpp"
#include "ZeltoGeometry/Units.hpp"
#include "ZeltoGeometry/Vector3D.hpp"

namespace zelto {
namespace unitsTests {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(Units, TextForms) {
  EXPECT_EQ(Millimeters(12).description(), "12.0 mm");
  EXPECT_EQ(Millimeters(12.5).description(), "12.5 mm");
  EXPECT_EQ(Millimeters(-0.5).description(), "-0.5 mm");
  EXPECT_EQ(Degrees(90).description(), "90.0°");
  EXPECT_EQ(Degrees(45).description(), "45.0°");
}

TEST(Units, LengthArithmetic) {
  EXPECT_EQ(3_mm * 2, 6_mm);
  EXPECT_EQ(2 * 3_mm, 6_mm);
  EXPECT_EQ(12_mm / 2, 6_mm);
  EXPECT_EQ(-4_mm, Millimeters(-4));
  EXPECT_EQ(1.5_mm + 2_mm, 3.5_mm);
  EXPECT_EQ(1.5_mm - 2_mm, -0.5_mm);
  Millimeters length = 1_mm;
  length += 2_mm;
  length -= 0.5_mm;
  EXPECT_EQ(length, 2.5_mm);
  EXPECT_EQ(Millimeters::zero, Millimeters(0));
}

TEST(Units, Conversions) {
  EXPECT_EQ(Degrees(180).radians(), 3.141592653589793);
  EXPECT_EQ(CubicMillimeters(2500).cubicCentimeters(), 2.5);
}

TEST(Units, OrderingDerivesFromLessThan) {
  EXPECT_TRUE(1_mm < 2_mm);
  EXPECT_TRUE(2_mm > 1_mm);
  EXPECT_TRUE(2_mm <= 2_mm);
  EXPECT_FALSE(3_mm <= 2_mm);
  EXPECT_TRUE(Degrees(3) >= Degrees(2));
  // With NaN no value is less than the other, so <= and >= hold while == does not.
  const Millimeters notANumber(nan);
  EXPECT_TRUE(notANumber <= 1_mm);
  EXPECT_TRUE(notANumber >= 1_mm);
  EXPECT_FALSE(notANumber == notANumber);
  EXPECT_FALSE(notANumber < 1_mm);
}

TEST(Units, ZeroesOfBothSignsAreEqualAndHashAlike) {
  EXPECT_EQ(Millimeters(-0.0), Millimeters(0.0));
  EXPECT_EQ(std::hash<Millimeters>{}(Millimeters(-0.0)), std::hash<Millimeters>{}(Millimeters(0.0)));
  EXPECT_EQ(std::hash<Point2D>{}(Point2D{-0.0, 1}), std::hash<Point2D>{}(Point2D{0.0, 1}));
  EXPECT_EQ(std::hash<BoundingBox>{}(BoundingBox{{-0.0, 0, 0}, {1, 1, 1}}),
            std::hash<BoundingBox>{}(BoundingBox{{0.0, 0, 0}, {1, 1, 1}}));
}

TEST(Units, BoxSizeIsMaxMinusMinAndMayBeNegative) {
  EXPECT_EQ((BoundingBox{{0, 0, 0}, {10, 20, 5}}.size()), (Vector3D{10, 20, 5}));
  const BoundingBox upsideDown{{10, 20, 5}, {0, 0, 0}};
  EXPECT_EQ(upsideDown.min, (Vector3D{10, 20, 5}));
  EXPECT_EQ(upsideDown.size(), (Vector3D{-10, -20, -5}));
}

TEST(Units, JsonForms) {
  EXPECT_EQ(nlohmann::json(Millimeters(2.5)), nlohmann::json(2.5));
  EXPECT_EQ(nlohmann::json(Degrees(30.5)), nlohmann::json(30.5));
  EXPECT_EQ(nlohmann::json(SquareMillimeters(4.5)), nlohmann::json::parse(R"({"value": 4.5})"));
  EXPECT_EQ(nlohmann::json(CubicMillimeters(8)), nlohmann::json::parse(R"({"value": 8.0})"));
  EXPECT_EQ(nlohmann::json(Point2D{1.5, 2.5}), nlohmann::json::parse(R"({"x": 1.5, "y": 2.5})"));
  EXPECT_EQ(nlohmann::json(Vector3D{1, 2, 3}), nlohmann::json::parse(R"({"x": 1.0, "y": 2.0, "z": 3.0})"));
  const BoundingBox box{{0, 0, 0}, {10, 20, 5}};
  EXPECT_EQ(nlohmann::json(box),
            nlohmann::json::parse(R"({"min": {"x": 0, "y": 0, "z": 0}, "max": {"x": 10, "y": 20, "z": 5}})"));
}

TEST(Units, JsonRoundTrips) {
  const BoundingBox box{{-1.5, 0, 2}, {10, 20.25, 5}};
  EXPECT_EQ(nlohmann::json(box).get<BoundingBox>(), box);
  EXPECT_EQ(nlohmann::json(Degrees(30.5)).get<Degrees>(), Degrees(30.5));
  EXPECT_EQ(nlohmann::json(SquareMillimeters(4.5)).get<SquareMillimeters>(), SquareMillimeters(4.5));
  EXPECT_EQ(nlohmann::json::parse("7").get<Millimeters>(), 7_mm);
}

TEST(Units, JsonDecodingIgnoresExtraKeysAndRefusesMissingOnes) {
  EXPECT_EQ(nlohmann::json::parse(R"({"x": 1.5, "y": 2.5, "z": 9})").get<Point2D>(), (Point2D{1.5, 2.5}));
  try {
    (void)nlohmann::json::parse(R"({"x": 1.5})").get<Point2D>();
    FAIL() << "a point without y decoded";
  } catch (const DecodingError& error) {
    EXPECT_EQ(error.kind(), DecodingError::Kind::keyNotFound);
    EXPECT_EQ(error.description(), "No value associated with key \"y\".");
  }
}

TEST(Units, JsonDecodingRefusesValuesThatAreNotNumbers) {
  for (const char* text : {"true", R"("2.5")", "null", "[1]", R"({"value": 1})"}) {
    EXPECT_THROW((void)nlohmann::json::parse(text).get<Millimeters>(), DecodingError) << text;
  }
  EXPECT_THROW((void)nlohmann::json::parse(R"({"value": false})").get<CubicMillimeters>(), DecodingError);
  EXPECT_THROW((void)nlohmann::json::parse("2.5").get<SquareMillimeters>(), DecodingError);
}

TEST(Units, JsonEncodingRefusesNonFiniteValues) {
  EXPECT_THROW((void)nlohmann::json(Millimeters(nan)), EncodingError);
  EXPECT_THROW((void)nlohmann::json(Degrees(std::numeric_limits<double>::infinity())), EncodingError);
  EXPECT_THROW((void)nlohmann::json(CubicMillimeters(-std::numeric_limits<double>::infinity())), EncodingError);
  EXPECT_THROW((void)nlohmann::json(Point2D{0, nan}), EncodingError);
}

}  // namespace unitsTests
}  // namespace zelto
