#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoGeometry/ClearanceSeries.hpp"

namespace zelto {
namespace clearanceSeriesTests {

TEST(ClearanceSeries, ListsItsThreeSeriesAndReadsThemBack) {
  const std::array<ClearanceSeries, 3> expected{ClearanceSeries::fine, ClearanceSeries::medium,
                                                ClearanceSeries::coarse};
  EXPECT_EQ(allClearanceSeries, expected);
  EXPECT_EQ(rawValue(ClearanceSeries::medium), "medium");
  for (ClearanceSeries series : allClearanceSeries) {
    EXPECT_EQ(clearanceSeriesFromRawValue(rawValue(series)), series);
    EXPECT_EQ(nlohmann::json(series).get<ClearanceSeries>(), series);
  }
  EXPECT_EQ(nlohmann::json(ClearanceSeries::coarse).dump(), "\"coarse\"");
}

TEST(ClearanceSeries, RefusesOtherStrings) {
  EXPECT_EQ(clearanceSeriesFromRawValue("Medium"), std::nullopt);
  EXPECT_EQ(clearanceSeriesFromRawValue("normal"), std::nullopt);
  try {
    JsonReader(nlohmann::json("Fine")).decode<ClearanceSeries>();
    ADD_FAILURE() << "Fine decoded";
  } catch (const DecodingError& error) {
    EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted);
  }
}

}  // namespace clearanceSeriesTests
}  // namespace zelto
