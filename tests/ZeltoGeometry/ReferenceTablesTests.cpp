#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <unordered_set>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoGeometry/ReferenceTables.hpp"

namespace zelto {
namespace referenceTablesTests {

using namespace ReferenceTables;

TEST(ReferenceTables, CoarsePitchesOfIso261) {
  EXPECT_EQ(coarsePitch(MetricSize::m2).value, 0.4);
  EXPECT_EQ(coarsePitch(MetricSize::m2_5).value, 0.45);
  EXPECT_EQ(coarsePitch(MetricSize::m3).value, 0.5);
  EXPECT_EQ(coarsePitch(MetricSize::m4).value, 0.7);
  EXPECT_EQ(coarsePitch(MetricSize::m5).value, 0.8);
  EXPECT_EQ(coarsePitch(MetricSize::m6).value, 1.0);
  EXPECT_EQ(coarsePitch(MetricSize::m8).value, 1.25);
}

struct ClearanceCase {
  MetricSize size;
  ClearanceSeries series;
  double diameter;
};

TEST(ReferenceTables, ClearanceHolesOfIso273) {
  const ClearanceCase cases[] = {
      {MetricSize::m3, ClearanceSeries::medium, 3.4}, {MetricSize::m8, ClearanceSeries::coarse, 10.0},
      {MetricSize::m2_5, ClearanceSeries::fine, 2.7}, {MetricSize::m2, ClearanceSeries::fine, 2.2},
      {MetricSize::m4, ClearanceSeries::coarse, 4.8}, {MetricSize::m6, ClearanceSeries::medium, 6.6},
      {MetricSize::m8, ClearanceSeries::fine, 8.4},
  };
  for (const ClearanceCase& c : cases) {
    EXPECT_EQ(clearanceHole(c.size, c.series).value, c.diameter) << rawValue(c.size) << " " << rawValue(c.series);
  }
}

TEST(ReferenceTables, EveryHoleClearsItsScrewAndLoosensWithTheSeries) {
  for (MetricSize size : allMetricSizes) {
    const double fine = clearanceHole(size, ClearanceSeries::fine).value;
    const double medium = clearanceHole(size, ClearanceSeries::medium).value;
    const double coarse = clearanceHole(size, ClearanceSeries::coarse).value;
    EXPECT_LT(nominalDiameter(size).value, fine) << rawValue(size);
    EXPECT_LT(fine, medium) << rawValue(size);
    EXPECT_LT(medium, coarse) << rawValue(size);
    EXPECT_LT(coarsePitch(size).value, nominalDiameter(size).value / 2) << rawValue(size);
  }
}

TEST(ReferenceTables, HeatSetInsertHoles) {
  EXPECT_EQ(heatSetInsertHole(MetricSize::m3),
            (HeatSetInsertHole{Millimeters(4.0), Millimeters(5.7), Millimeters(1.6)}));
  EXPECT_EQ(heatSetInsertHole(MetricSize::m2_5).holeDiameter.value, 4.0);
  EXPECT_EQ(heatSetInsertHole(MetricSize::m2),
            (HeatSetInsertHole{Millimeters(3.2), Millimeters(3.0), Millimeters(1.3)}));
  EXPECT_EQ(heatSetInsertHole(MetricSize::m8),
            (HeatSetInsertHole{Millimeters(9.7), Millimeters(12.7), Millimeters(3.3)}));
  for (MetricSize size : allMetricSizes) {
    EXPECT_GT(heatSetInsertHole(size).holeDiameter.value, nominalDiameter(size).value) << rawValue(size);
  }
}

TEST(ReferenceTables, PlainWashersOfIso7089) {
  EXPECT_EQ(plainWasher(MetricSize::m4), PlainWasher(Millimeters(4.3), Millimeters(9.0), Millimeters(0.8)));
  EXPECT_EQ(plainWasher(MetricSize::m8), PlainWasher(Millimeters(8.4), Millimeters(16.0), Millimeters(1.6)));
  EXPECT_EQ(plainWasher(MetricSize::m2), PlainWasher(Millimeters(2.2), Millimeters(5.0), Millimeters(0.3)));
  for (MetricSize size : allMetricSizes) {
    const PlainWasher washer = plainWasher(size);
    EXPECT_EQ(washer.innerDiameter(), clearanceHole(size, ClearanceSeries::fine)) << rawValue(size);
    EXPECT_LT(washer.innerDiameter().value, washer.outerDiameter().value) << rawValue(size);
  }
}

TEST(ReferenceTables, KnowsNoPrintClearancesYet) { EXPECT_TRUE(printClearances.empty()); }

TEST(ReferenceRecords, EqualOnlyWhenEveryFieldIsEqual) {
  const HeatSetInsertHole hole{Millimeters(4.0), Millimeters(5.7), Millimeters(1.6)};
  HeatSetInsertHole longer = hole;
  longer.insertLength = Millimeters(6.0);
  EXPECT_NE(hole, longer);
  EXPECT_EQ(std::hash<HeatSetInsertHole>{}(hole),
            std::hash<HeatSetInsertHole>{}(HeatSetInsertHole{Millimeters(4.0), Millimeters(5.7), Millimeters(1.6)}));

  const PrintClearance pla{Millimeters(0.4), "PLA", Millimeters(0.2)};
  PrintClearance petg = pla;
  petg.material = "PETG";
  EXPECT_NE(pla, petg);
  std::unordered_set<PrintClearance> clearances{pla, petg, pla};
  EXPECT_EQ(clearances.size(), 2u);

  std::unordered_set<PlainWasher> washers;
  for (MetricSize size : allMetricSizes) {
    washers.insert(plainWasher(size));
  }
  EXPECT_EQ(washers.size(), allMetricSizes.size());
}

TEST(ReferenceRecords, HeatSetInsertHoleJsonRoundTrips) {
  const HeatSetInsertHole hole = heatSetInsertHole(MetricSize::m3);
  const nlohmann::json json = hole;
  EXPECT_EQ(json, nlohmann::json::parse(R"({"holeDiameter":4.0,"insertLength":5.7,"minimumWallThickness":1.6})"));
  EXPECT_EQ(JsonReader(json).decode<HeatSetInsertHole>(), hole);
}

TEST(ReferenceRecords, HeatSetInsertHoleNeedsEveryKeyAsANumber) {
  const auto decode = [](const char* text) { JsonReader(nlohmann::json::parse(text)).decode<HeatSetInsertHole>(); };
  EXPECT_THROW(decode(R"({"holeDiameter":4,"insertLength":5.7})"), DecodingError);
  EXPECT_THROW(decode(R"({"holeDiameter":"4","insertLength":5.7,"minimumWallThickness":1.6})"), DecodingError);
  EXPECT_NO_THROW(decode(R"({"holeDiameter":4,"insertLength":5.7,"minimumWallThickness":1.6,"extra":true})"));
}

TEST(ReferenceRecords, PrintClearanceJsonRoundTripsAndNeedsEveryKey) {
  const PrintClearance clearance{Millimeters(0.4), "PETG", Millimeters(0.25)};
  const nlohmann::json json = clearance;
  EXPECT_EQ(json, nlohmann::json::parse(R"({"nozzleDiameter":0.4,"material":"PETG","clearance":0.25})"));
  EXPECT_EQ(JsonReader(json).decode<PrintClearance>(), clearance);
  try {
    JsonReader(nlohmann::json::parse(R"({"nozzleDiameter":0.4,"clearance":0.25})"), "clearances[0]")
        .decode<PrintClearance>();
    ADD_FAILURE() << "decoded without a material";
  } catch (const DecodingError& error) {
    EXPECT_EQ(error.kind(), DecodingError::Kind::keyNotFound);
  }
  EXPECT_THROW(JsonReader(nlohmann::json::parse(R"({"nozzleDiameter":0.4,"material":7,"clearance":0.25})"))
                   .decode<PrintClearance>(),
               DecodingError);
}

}  // namespace referenceTablesTests
}  // namespace zelto
