// The texts of dimensions, radii and edge treatments in English and French.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ZeltoExport/Drawings/DimensionLabels.hpp"

namespace zelto {
namespace dimensionLabelsTests {

using Symbol = FunctionalDimension::Symbol;

FunctionalDimension linear(double length, std::int64_t count = 1, std::optional<Symbol> symbol = std::nullopt,
                           bool spansRepeats = false, bool isAuxiliary = false,
                           std::optional<std::string> suffix = std::nullopt) {
  return FunctionalDimension({0, 0, 0}, {length, 0, 0}, FunctionalDimension::Axis::x,
                             {FunctionalDimension::View::front}, count, isAuxiliary, std::nullopt, false, false,
                             spansRepeats, symbol, suffix);
}

TEST(DimensionLabelsTests, DimensionsWriteCountSymbolRepeatsSuffixAndParentheses) {
  const struct {
    FunctionalDimension dimension;
    const char* english;
    const char* french;
  } cases[] = {
      {linear(5, 4, Symbol::diameter), "4 × Ø 5", "4 × Ø 5"},
      {linear(20, 4, Symbol::diameter, true), "4 × Ø 5 (= 20)", "4 × Ø 5 (= 20)"},
      {linear(4, 3, Symbol::diameter), "3 × Ø 4", "3 × Ø 4"},
      {linear(2.5, 1, std::nullopt, false, true), "(2.5)", "(2,5)"},
      {linear(12, 1, Symbol::diameter, false, false, "H7"), "Ø 12 H7", "Ø 12 H7"},
      {linear(3.456, 2, std::nullopt, false, true, "max"), "(2 × 3.46 max)", "(2 × 3,46 max)"},
      {linear(2.50), "2.5", "2,5"},
      {linear(7.5, 3, std::nullopt, true), "3 × 2.5 (= 7.5)", "3 × 2,5 (= 7,5)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dimensionLabel(c.dimension, "en_US"), c.english);
    EXPECT_EQ(dimensionLabel(c.dimension, "fr_FR"), c.french);
  }
}

TEST(DimensionLabelsTests, NumbersFollowTheLocaleAndTheDigitRange) {
  const struct {
    double value;
    int minimum;
    int maximum;
    const char* english;
    const char* french;
  } cases[] = {
      {2.50, 0, 2, "2.5", "2,5"},
      {3.456, 0, 2, "3.46", "3,46"},
      {3, 1, 2, "3.0", "3,0"},
      {-0.004, 0, 2, "-0", "-0"},
      {1234.5, 0, 2, "1,234.5", "1\u202f234,5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(numberText(c.value, c.minimum, c.maximum, "en_US"), c.english) << c.value;
    EXPECT_EQ(numberText(c.value, c.minimum, c.maximum, "fr_FR"), c.french) << c.value;
  }
}

TEST(DimensionLabelsTests, EdgeTreatmentsReadAsFilletEvenOrUnevenChamfer) {
  using Kind = PartMeasures::EdgeTreatment::Kind;
  const struct {
    Kind kind;
    double inset;
    double height;
    const char* french;
  } cases[] = {
      {Kind::chamfer, 1, 1.04, "1 × 45°"},
      {Kind::chamfer, 1, 1.05, "1 × 1,05"},
      {Kind::chamfer, 1.5, 1.5, "1,5 × 45°"},
      {Kind::fillet, 3, 3, "R 3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(edgeTreatmentLabel(c.kind, c.inset, c.height, "fr_FR"), c.french);
  }
  EXPECT_EQ(edgeTreatmentLabel(Kind::chamfer, 1, 1.05, "en_US"), "1 × 1.05");
  EXPECT_EQ(radiusLabel(2.346, "en_US"), "R 2.35");
}

}  // namespace dimensionLabelsTests
}  // namespace zelto
