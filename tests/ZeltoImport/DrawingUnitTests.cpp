#include "ZeltoImport/DrawingUnit.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace zelto {
namespace drawingUnitTests {

TEST(DrawingUnitTests, LengthsInMillimetres) {
  const struct {
    DrawingUnit unit;
    const char* raw;
    double millimeters;
  } cases[] = {
      {DrawingUnit::millimeter, "mm", 1}, {DrawingUnit::centimeter, "cm", 10},
      {DrawingUnit::meter, "m", 1000},    {DrawingUnit::inch, "in", 25.4},
      {DrawingUnit::foot, "ft", 304.8},   {DrawingUnit::pixel, "px", 0.26458333333333334},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rawValue(c.unit), c.raw);
    EXPECT_EQ(drawingUnitFromRawValue(c.raw), c.unit);
    EXPECT_DOUBLE_EQ(millimeters(c.unit), c.millimeters) << c.raw;
    EXPECT_EQ(nlohmann::json(c.unit).get<DrawingUnit>(), c.unit);
  }
  EXPECT_EQ(drawingUnitFromRawValue("MM"), std::nullopt);
}

}  // namespace drawingUnitTests
}  // namespace zelto
