#include "ZeltoApp/Viewport/PrintBed.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace zelto::printBedTests {

using Corner = std::pair<double, double>;

BoundingBox box(Vector3D min, Vector3D max) { return BoundingBox{min, max}; }

struct BedCase {
  const char* description;
  double width;
  double depth;
  std::optional<BoundingBox> around;
  Corner minimum;
  Corner maximum;
};

TEST(PrintBedTests, IsCentredUnderThePartsMiddleInXAndY) {
  const BedCase cases[] = {
      {"no part: centred on the origin", 220, 220, std::nullopt, {-110, -110}, {110, 110}},
      {"centred under the box, whose height plays no part",
       220,
       200,
       box({10, 20, 0}, {30, 60, 15}),
       {-90, -60},
       {130, 140}},
      {"a part far from the origin takes the bed along",
       200,
       100,
       box({990, -2010, 5}, {1010, -1990, 50}),
       {900, -2050},
       {1100, -1950}},
      {"zero width: no extent in x", 0, 100, std::nullopt, {0, -50}, {0, 50}},
      {"negative width: corners swap roles in x", -100, 100, std::nullopt, {50, -50}, {-50, 50}},
  };
  for (const BedCase& c : cases) {
    SCOPED_TRACE(c.description);
    const PrintBed bed(Millimeters(c.width), Millimeters(c.depth), c.around);
    EXPECT_EQ(bed.minimum, c.minimum);
    EXPECT_EQ(bed.maximum, c.maximum);
  }
}

TEST(PrintBedTests, BedsAreEqualExactlyWhenEveryCoordinateIs) {
  const BoundingBox part = box({10, 20, 0}, {30, 60, 15});
  const PrintBed bed(220, 200, part);
  EXPECT_EQ(bed, PrintBed(220, 200, part));
  // The same bed reached another way is the same value.
  EXPECT_EQ(bed, PrintBed(220, 200, box({0, 0, -7}, {40, 80, 3})));

  PrintBed moved = bed;
  for (double* coordinate :
       {&moved.minimum.first, &moved.minimum.second, &moved.maximum.first, &moved.maximum.second}) {
    const double kept = *coordinate;
    *coordinate += 0.5;
    EXPECT_NE(bed, moved);
    *coordinate = kept;
  }
  EXPECT_EQ(bed, moved);
}

}  // namespace zelto::printBedTests
