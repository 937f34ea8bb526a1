#include "ZeltoPrintCheck/SegmentIndex.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace zelto {
namespace segmentIndexTests {

TEST(SegmentIndexTests, TheTreeGivesTheNearestDistanceOfEverySegment) {
  // A comb of supported edges at random-looking places: the tree's answer is the same double as
  // the walk over all of them, for points inside, at and outside the tree.
  std::vector<SegmentIndex::Segment> segments;
  std::uint32_t state = 12345;
  const auto next = [&state] {
    state = state * 1664525U + 1013904223U;
    return static_cast<double>(state >> 8) / (1 << 24) * 100.0 - 20.0;
  };
  for (int i = 0; i < 500; ++i) {
    const double x = next(), y = next();
    segments.push_back({{x, y}, {x + next() / 10, y + next() / 20}});
  }
  segments.push_back({{3, 3}, {3, 3}});
  const SegmentIndex tree(segments);
  const SegmentIndex single(segments, segments.size());
  for (int i = 0; i < 2000; ++i) {
    const SegmentIndex::Point point{next() * 1.5, next() * 1.5};
    const double exact = single.nearestDistance(point);
    EXPECT_EQ(tree.nearestDistance(point), exact) << point[0] << " " << point[1];
    // A search that may stop early still answers exactly whenever it answers beyond the limit.
    const double limit = next() / 10;
    const double early = tree.nearestDistance(point, limit);
    EXPECT_TRUE(early > limit ? early == exact : exact <= limit) << point[0] << " " << point[1] << " " << limit;
  }
  EXPECT_TRUE(std::isinf(SegmentIndex({}).nearestDistance({0, 0})));
}

TEST(SegmentIndexTests, ClosestPointsAndUnusualInput) {
  const SegmentIndex::Segment segment{{0, 0}, {10, 0}};
  struct Case {
    SegmentIndex::Point point;
    double distance;
  };
  // Beside, beyond either end, on it.
  for (const Case& c : {Case{{5, 3}, 3}, Case{{-3, 4}, 5}, Case{{13, -4}, 5}, Case{{2, 0}, 0}}) {
    EXPECT_DOUBLE_EQ(SegmentIndex::distance(segment, c.point), c.distance);
  }
  // A segment without length measures from its start.
  EXPECT_DOUBLE_EQ(SegmentIndex::distance({{1, 1}, {1, 1}}, {4, 5}), 5);
  // Infinite ends make boxes that never prune.
  const double inf = std::numeric_limits<double>::infinity();
  const SegmentIndex wild({{{0, 0}, {1, 0}}, {{inf, 0}, {inf, 1}}});
  EXPECT_DOUBLE_EQ(wild.nearestDistance({0.5, 2}), 2);
  // A point off the tree by far still finds the segment.
  EXPECT_DOUBLE_EQ(wild.nearestDistance({0.5, -1e6}), 1e6);
}

}  // namespace segmentIndexTests
}  // namespace zelto
