// Joining edges that Boolean cuts split along a straight line.

#include <gtest/gtest.h>

#include "ZeltoExport/Drawings/StraightRuns.hpp"

namespace zelto {
namespace straightRunsTests {

using Segments = std::vector<ProjectedPolyline::Segment>;

TEST(StraightRunsTests, OnlyStraightContinuationsThroughTwoSegmentsJoin) {
  const double epsilon = 1e-5;
  const struct {
    const char* name;
    Segments segments;
    Segments runs;
  } cases[] = {
      {"a split edge", {{{0, 0}, {0.02, 0}}, {{0.02, 0}, {5, 0}}}, {{{0, 0}, {5, 0}}}},
      {"a split point off the line within epsilon",
       {{{5, 0}, {0.02, 4e-6}}, {{0, 0}, {0.02, 4e-6}}},
       {{{0, 0}, {5, 0}}}},
      {"a split point off the line beyond epsilon",
       {{{0, 0}, {0.02, 1e-4}}, {{0.02, 1e-4}, {5, 0}}},
       {{{0, 0}, {0.02, 1e-4}}, {{0.02, 1e-4}, {5, 0}}}},
      {"a corner", {{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}}, {{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}}},
      {"a reversal", {{{0, 0}, {2, 0}}, {{2, 0}, {1, 0}}}, {{{0, 0}, {2, 0}}, {{2, 0}, {1, 0}}}},
      {"three segments at a point",
       {{{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}, {{1, 0}, {1, 1}}},
       {{{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}, {{1, 0}, {1, 1}}}},
      {"a run of four in any order",
       {{{2, 0}, {3, 0}}, {{0, 0}, {1, 0}}, {{4, 0}, {3, 0}}, {{1, 0}, {2, 0}}},
       {{{0, 0}, {4, 0}}}},
  };
  for (const auto& c : cases) {
    const Segments runs = straightRuns(c.segments, epsilon);
    ASSERT_EQ(runs.size(), c.runs.size()) << c.name;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      // Either direction draws the same line.
      const bool same =
          runs[i] == c.runs[i] || (runs[i].first == c.runs[i].second && runs[i].second == c.runs[i].first);
      EXPECT_TRUE(same) << c.name << " run " << i;
    }
  }
}

}  // namespace straightRunsTests
}  // namespace zelto
