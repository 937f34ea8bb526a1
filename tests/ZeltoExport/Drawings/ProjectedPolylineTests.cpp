// Joining the pieces of a view into polylines.

#include <gtest/gtest.h>

#include <cmath>

#include "ZeltoExport/Drawings/ProjectedPolyline.hpp"

namespace zelto {
namespace projectedPolylineTests {

using Segment = ProjectedPolyline::Segment;
using Points = std::vector<PlanePoint>;

TEST(ProjectedPolylineTests, JoinsSegmentsAsDrawn) {
  const struct {
    const char* name;
    std::vector<Segment> segments;
    std::vector<ProjectedPolyline> expected;
  } cases[] = {
      {"three segments meeting at a point end there",
       {{{0, 0}, {1, 0}}, {{0, 0}, {0, 1}}, {{-1, -1}, {0, 0}}},
       {{Points{{0, 0}, {1, 0}}, false}, {Points{{0, 0}, {0, 1}}, false}, {Points{{0, 0}, {-1, -1}}, false}}},
      {"a closed loop starts at its first-made point",
       {{{1, 0}, {1, 1}}, {{0, 1}, {0, 0}}, {{1, 1}, {0, 1}}, {{0, 0}, {1, 0}}},
       {{Points{{1, 0}, {1, 1}, {0, 1}, {0, 0}}, true}}},
      {"collinear runs merge",
       {{{0, 0}, {1, 0}}, {{1, 0}, {2.5, 0}}, {{2.5, 0}, {4, 0}}},
       {{Points{{0, 0}, {4, 0}}, false}}},
      {"a reversal keeps its turning point",
       {{{0, 0}, {2, 0}}, {{2, 0}, {1, 0}}},
       {{Points{{0, 0}, {2, 0}, {1, 0}}, false}}},
      {"segments whose ends weld together vanish", {{{0, 0}, {0.01, 0}}, {{5, 5}, {5, 5.012}}}, {}},
      {"ends within a quarter tolerance weld to the first point",
       {{{0, 0}, {1, 0}}, {{1.01, 0.005}, {1, 1}}},
       {{Points{{0, 0}, {1, 0}, {1, 1}}, false}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProjectedPolyline::joined(c.segments, 0.05), c.expected) << c.name;
  }
}

TEST(ProjectedPolylineTests, OutOfRangeInputsNeitherStopNorLoop) {
  const double huge = 1e300;
  const std::vector<Segment> segments = {
      {{NAN, 0}, {1, 0}}, {{INFINITY, 0}, {-INFINITY, 0}}, {{huge, huge}, {-huge, huge}}, {{0, 0}, {0, 1}}};
  for (const double tolerance : {0.05, 0.0, -1.0, std::nan(""), HUGE_VAL}) {
    const auto lines = ProjectedPolyline::joined(segments, tolerance);
    EXPECT_LE(lines.size(), segments.size()) << tolerance;
  }
}

}  // namespace projectedPolylineTests
}  // namespace zelto
