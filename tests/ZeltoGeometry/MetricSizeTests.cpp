#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <unordered_set>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoGeometry/MetricSize.hpp"

namespace zelto {
namespace metricSizeTests {

TEST(MetricSize, ListsTheSevenSizesSmallestFirst) {
  const std::array<MetricSize, 7> expected{MetricSize::m2, MetricSize::m2_5, MetricSize::m3, MetricSize::m4,
                                           MetricSize::m5, MetricSize::m6,   MetricSize::m8};
  EXPECT_EQ(allMetricSizes, expected);
  double previous = 0.0;
  for (MetricSize size : allMetricSizes) {
    EXPECT_GT(nominalDiameter(size).value, previous) << rawValue(size);
    previous = nominalDiameter(size).value;
  }
  EXPECT_EQ(nominalDiameter(MetricSize::m2_5).value, 2.5);
  EXPECT_EQ(nominalDiameter(MetricSize::m8).value, 8.0);
}

TEST(MetricSize, RawValuesReadBackToTheirSize) {
  for (MetricSize size : allMetricSizes) {
    EXPECT_EQ(metricSizeFromRawValue(rawValue(size)), size) << rawValue(size);
  }
  EXPECT_EQ(rawValue(MetricSize::m2_5), "M2.5");
  EXPECT_EQ(rawValue(MetricSize::m3), "M3");
}

TEST(MetricSize, OnlyExactNamesAreSizes) {
  for (const char* text : {"M7", "m3", "M2,5", "M10", "M3 ", "", "M"}) {
    EXPECT_EQ(metricSizeFromRawValue(text), std::nullopt) << text;
  }
}

TEST(MetricSize, HashesApart) {
  std::unordered_set<MetricSize> sizes(allMetricSizes.begin(), allMetricSizes.end());
  EXPECT_EQ(sizes.size(), allMetricSizes.size());
}

TEST(MetricSize, EncodesAsItsName) {
  EXPECT_EQ(nlohmann::json(MetricSize::m2_5).dump(), "\"M2.5\"");
  for (MetricSize size : allMetricSizes) {
    EXPECT_EQ(nlohmann::json(size).get<MetricSize>(), size);
  }
}

TEST(MetricSize, RefusesOtherStringsAsCorruptedData) {
  for (const char* text : {"M7", "m3", "M2,5"}) {
    try {
      JsonReader(nlohmann::json(text), "size").decode<MetricSize>();
      ADD_FAILURE() << text << " decoded";
    } catch (const DecodingError& error) {
      EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted) << text;
      EXPECT_EQ(error.codingPath(), "size");
    }
  }
}

TEST(MetricSize, RefusesNonStrings) {
  for (const nlohmann::json& json : {nlohmann::json(3), nlohmann::json(nullptr), nlohmann::json::array()}) {
    EXPECT_THROW(JsonReader(json).decode<MetricSize>(), DecodingError) << json.dump();
  }
}

}  // namespace metricSizeTests
}  // namespace zelto
