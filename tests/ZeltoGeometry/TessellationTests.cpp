#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/EncodingError.hpp"
#include "ZeltoFoundation/Json/JsonEncoding.hpp"
#include "ZeltoGeometry/Tessellation.hpp"

namespace zelto {

namespace tessellationTests {
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

TEST(Tessellation, SegmentTableOfThePresets) {
  const struct {
    double radius;
    std::int64_t draft, standard, fine;
  } rows[] = {
      {0.1, 8, 8, 16},    {1, 12, 24, 52},      {5, 24, 52, 112},      {10, 32, 72, 160},
      {50, 72, 160, 352}, {100, 100, 224, 500}, {500, 224, 500, 1024}, {5000, 704, 1024, 1024},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Tessellation::draft.segmentsForRadius(row.radius), row.draft) << row.radius;
    EXPECT_EQ(Tessellation::standard.segmentsForRadius(row.radius), row.standard) << row.radius;
    EXPECT_EQ(Tessellation::fine.segmentsForRadius(row.radius), row.fine) << row.radius;
  }
}

TEST(Tessellation, DegenerateRadiiAndTolerancesGiveTheFloor) {
  for (const double radius : {0.0, -0.0, -5.0, nan, 0.01, 0.005}) {
    EXPECT_EQ(Tessellation::standard.segmentsForRadius(radius), 8) << radius;
  }
  for (const double tolerance : {0.0, -0.0, -0.01, infinity, -infinity, nan}) {
    EXPECT_EQ(Tessellation::tolerance(tolerance).segmentsForRadius(10), 8) << tolerance;
  }
  EXPECT_EQ(Tessellation::standard.segmentsForRadius(infinity), 8);
}

TEST(Tessellation, VanishingRatioGivesTheCeiling) {
  // 1 - ratio rounds to exactly 1 here, so the quotient is infinite.
  EXPECT_EQ(Tessellation::standard.segmentsForRadius(1e300), 1024);
  EXPECT_EQ(Tessellation::tolerance(std::numeric_limits<double>::denorm_min()).segmentsForRadius(1), 1024);
}

TEST(Tessellation, FixedCountsAreClampedAndRoundedUpToFour) {
  const struct {
    std::int64_t count, segments;
  } cases[] = {
      {-5, 8},
      {-1, 8},
      {0, 8},
      {3, 8},
      {8, 8},
      {9, 12},
      {12, 12},
      {13, 16},
      {100, 100},
      {1021, 1024},
      {1024, 1024},
      {2000, 1024},
      {std::numeric_limits<std::int64_t>::max(), 1024},
      {std::numeric_limits<std::int64_t>::min(), 8},
  };
  for (const auto& testCase : cases) {
    EXPECT_EQ(Tessellation::segments(testCase.count).segmentsForRadius(1e6), testCase.segments) << testCase.count;
  }
}

TEST(Tessellation, EqualityAndHashing) {
  const std::hash<Tessellation> hash;
  EXPECT_EQ(Tessellation::tolerance(0.01), Tessellation::standard);
  EXPECT_EQ(hash(Tessellation::tolerance(0.01)), hash(Tessellation::standard));
  EXPECT_EQ(Tessellation::tolerance(0.0), Tessellation::tolerance(-0.0));
  EXPECT_EQ(hash(Tessellation::tolerance(0.0)), hash(Tessellation::tolerance(-0.0)));
  EXPECT_NE(Tessellation::tolerance(nan), Tessellation::tolerance(nan));
  EXPECT_NE(Tessellation::standard, Tessellation::fine);
  EXPECT_NE(Tessellation::tolerance(8), Tessellation::segments(8));
  EXPECT_EQ(Tessellation::segments(64), Tessellation::segments(64));
}

TEST(Tessellation, JsonForm) {
  EXPECT_EQ(jsonText(nlohmann::json(Tessellation::standard)), R"({"storage":{"tolerance":{"_0":0.01}}})");
  EXPECT_EQ(jsonText(nlohmann::json(Tessellation::segments(64))), R"({"storage":{"fixed":{"_0":64}}})");
  for (const Tessellation& tessellation : {Tessellation::fine, Tessellation::segments(-3)}) {
    EXPECT_EQ(nlohmann::json(tessellation).get<Tessellation>(), tessellation);
  }
  EXPECT_EQ(nlohmann::json::parse(R"({"storage": {"fixed": {"_0": 12}, "other": 1}, "x": 2})").get<Tessellation>(),
            Tessellation::segments(12));
  EXPECT_THROW((void)nlohmann::json(Tessellation::tolerance(nan)), EncodingError);
}

TEST(Tessellation, JsonDecodingFailures) {
  const struct {
    const char* text;
    DecodingError::Kind kind;
  } cases[] = {
      {R"({"storage": {"tolerance": {"_0": 0.01}, "fixed": {"_0": 8}}})", DecodingError::Kind::typeMismatch},
      {R"({"storage": {}})", DecodingError::Kind::typeMismatch},
      {R"({})", DecodingError::Kind::keyNotFound},
      {R"({"storage": {"fixed": {}}})", DecodingError::Kind::keyNotFound},
      {R"({"storage": {"fixed": {"_0": 8.5}}})", DecodingError::Kind::dataCorrupted},
      {R"({"storage": {"fixed": {"_0": true}}})", DecodingError::Kind::typeMismatch},
      {R"({"storage": {"tolerance": {"_0": "0.01"}}})", DecodingError::Kind::typeMismatch},
      {R"({"storage": {"tolerance": 0.01}})", DecodingError::Kind::typeMismatch},
  };
  for (const auto& testCase : cases) {
    try {
      (void)nlohmann::json::parse(testCase.text).get<Tessellation>();
      ADD_FAILURE() << testCase.text << " decoded";
    } catch (const DecodingError& error) {
      EXPECT_EQ(error.kind(), testCase.kind) << testCase.text;
    }
  }
  try {
    (void)nlohmann::json::parse(R"({"storage": {}})").get<Tessellation>();
    ADD_FAILURE() << "an empty storage decoded";
  } catch (const DecodingError& error) {
    EXPECT_EQ(error.description(), "Invalid number of keys found, expected one.");
    EXPECT_EQ(error.codingPath(), "storage");
  }
}

}  // namespace tessellationTests
}  // namespace zelto
