// Keeping a view from drawing a line twice.

#include <gtest/gtest.h>

#include "ZeltoExport/Drawings/SegmentIndex.hpp"

namespace zelto {
namespace segmentIndexTests {

using Segment = ProjectedPolyline::Segment;
using Segments = std::vector<Segment>;

// Every case first accepts the horizontal line from (0, 0) to (10, 0).
TEST(SegmentIndexTests, OnlyUncoveredPiecesLongerThanTheToleranceAreAccepted) {
  const double t = 0.05;
  const struct {
    const char* name;
    Segment segment;
    Segments accepted;
  } cases[] = {
      {"a piece lying on the line vanishes", {{2, 0}, {6, 0}}, {}},
      {"within the tolerance of the line counts as on it", {{2, 0.04}, {6, -0.04}}, {}},
      {"a partial overlap keeps its uncovered part", {{8, 0}, {14, 0}}, {{{10, 0}, {14, 0}}}},
      {"a line running past both ends keeps both parts", {{-3, 0}, {13, 0}}, {{{-3, 0}, {0, 0}}, {{10, 0}, {13, 0}}}},
      {"an uncovered part not longer than the tolerance vanishes", {{5, 0}, {10.04, 0}}, {}},
      {"a parallel line farther than the tolerance stays", {{2, 0.1}, {6, 0.1}}, {{{2, 0.1}, {6, 0.1}}}},
      {"a crossing line stays whole", {{5, -2}, {5, 2}}, {{{5, -2}, {5, 2}}}},
      {"a segment not longer than the tolerance vanishes", {{20, 0}, {20.04, 0}}, {}},
  };
  for (const auto& c : cases) {
    SegmentIndex index(1.0, t);
    ASSERT_EQ(index.insert({0, 0}, {10, 0}).size(), 1u);
    const Segments accepted = index.insert(c.segment.first, c.segment.second);
    ASSERT_EQ(accepted.size(), c.accepted.size()) << c.name;
    for (std::size_t i = 0; i < accepted.size(); ++i) {
      // Pieces are interpolated along the new segment: exact up to rounding.
      EXPECT_NEAR(accepted[i].first.x, c.accepted[i].first.x, 1e-12) << c.name;
      EXPECT_NEAR(accepted[i].first.y, c.accepted[i].first.y, 1e-12) << c.name;
      EXPECT_NEAR(accepted[i].second.x, c.accepted[i].second.x, 1e-12) << c.name;
      EXPECT_NEAR(accepted[i].second.y, c.accepted[i].second.y, 1e-12) << c.name;
    }
  }
}

TEST(SegmentIndexTests, AcceptedPiecesCoverLaterOnes) {
  SegmentIndex index(1.0, 0.05);
  ASSERT_EQ(index.insert({8, 0}, {14, 0}).size(), 1u);
  ASSERT_EQ(index.insert({0, 0}, {10, 0}).size(), 1u);
  EXPECT_TRUE(index.insert({1, 0}, {13, 0}).empty());
}

}  // namespace segmentIndexTests
}  // namespace zelto
