// The tree that finds the triangles in front of an edge.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "ZeltoExport/Drawings/OccluderTree.hpp"

namespace zelto {
namespace occluderTreeTests {

std::vector<OccluderTree::Triangle> scatteredTriangles(std::size_t count) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> place(0, 100);
  std::uniform_real_distribution<double> size(0.5, 6);
  std::uniform_real_distribution<double> depth(-10, 10);
  std::vector<OccluderTree::Triangle> triangles;
  for (std::size_t i = 0; i < count; ++i) {
    const PlanePoint a{place(random), place(random)};
    const double s = size(random);
    triangles.push_back({a,
                         a + PlanePoint{s, 0},
                         a + PlanePoint{0, s},
                         {depth(random), depth(random), depth(random)},
                         static_cast<std::int64_t>(i)});
  }
  return triangles;
}

// Whether some point of the segment lies strictly inside the triangle, sampled finely.
bool overlaps(const OccluderTree::Triangle& t, PlanePoint l, PlanePoint m) {
  for (int i = 0; i <= 1000; ++i) {
    const PlanePoint p = l + (i / 1000.0) * (m - l);
    if (cross(t.b - t.a, p - t.a) > 0 && cross(t.c - t.b, p - t.b) > 0 && cross(t.a - t.c, p - t.c) > 0) {
      return true;
    }
  }
  return false;
}

TEST(OccluderTreeTests, LeavesPartitionTheTrianglesInSmallRuns) {
  const OccluderTree tree(scatteredTriangles(500));
  std::vector<std::int64_t> order = tree.order();
  std::sort(order.begin(), order.end());
  for (std::size_t i = 0; i < order.size(); ++i) {
    ASSERT_EQ(order[i], static_cast<std::int64_t>(i));
  }
  std::int64_t covered = 0;
  for (const OccluderTree::Node& node : tree.nodes()) {
    if (node.right < 0) {
      EXPECT_GE(node.count, 1);
      EXPECT_LE(node.count, 4);
      covered += node.count;
    } else {
      EXPECT_EQ(node.count, 0);
    }
  }
  EXPECT_EQ(covered, 500);
}

TEST(OccluderTreeTests, OffersEveryNearerTriangleThatTheSegmentCrosses) {
  const std::vector<OccluderTree::Triangle> triangles = scatteredTriangles(2000);
  const OccluderTree tree(triangles);
  std::mt19937 random(11);
  std::uniform_real_distribution<double> place(0, 100);
  for (int probe = 0; probe < 50; ++probe) {
    const PlanePoint l{place(random), place(random)};
    const PlanePoint m{place(random), place(random)};
    const double depthLimit = 0;
    std::set<std::int64_t> offered;
    tree.visit(l, m, 1e-6, depthLimit, [&](const OccluderTree::Triangle& t) {
      offered.insert(t.face);
      return true;
    });
    for (const OccluderTree::Triangle& t : triangles) {
      const bool nearer = *std::min_element(t.depths.begin(), t.depths.end()) < depthLimit;
      if (nearer && overlaps(t, l, m)) {
        EXPECT_TRUE(offered.count(t.face)) << "probe " << probe << ", triangle " << t.face;
      }
    }
  }
}

TEST(OccluderTreeTests, StopsWhenTheActionAsksTo) {
  const OccluderTree tree(scatteredTriangles(2000));
  int offered = 0;
  tree.visit({0, 50}, {100, 50}, 1e-6, 1e9, [&](const OccluderTree::Triangle&) {
    ++offered;
    return true;
  });
  ASSERT_GT(offered, 1);
  int calls = 0;
  tree.visit({0, 50}, {100, 50}, 1e-6, 1e9, [&](const OccluderTree::Triangle&) {
    ++calls;
    return false;
  });
  EXPECT_EQ(calls, 1);
}

// Rows of triangles on one side of the segment's line, each touching it at a corner or along a
// side: none holds a point of the segment inside, so none is offered; one that crosses the line is.
TEST(OccluderTreeTests, TrianglesThatOnlyTouchTheLineAreNotOffered) {
  const auto row = [](double side) {
    std::vector<OccluderTree::Triangle> triangles;
    for (int i = 0; i < 40; ++i) {
      const double x = i;
      const PlanePoint tip = i % 2 == 0 ? PlanePoint{x + 0.5, 5} : PlanePoint{x + 1, 5};
      triangles.push_back({{x, 5 - side * 5}, {x + 1, 5 - side * 5}, tip, {-1, -1, -1}, i});
    }
    return triangles;
  };
  const auto offeredBy = [](const std::vector<OccluderTree::Triangle>& triangles) {
    std::set<std::int64_t> offered;
    OccluderTree(triangles).visit({0, 5}, {40, 5}, 1e-6, 0, [&](const OccluderTree::Triangle& t) {
      offered.insert(t.face);
      return true;
    });
    return offered;
  };
  EXPECT_TRUE(offeredBy(row(1)).empty());
  EXPECT_TRUE(offeredBy(row(-1)).empty());

  std::vector<OccluderTree::Triangle> crossing = row(1);
  crossing.push_back({{10, 4}, {12, 4}, {11, 6}, {-1, -1, -1}, 40});
  EXPECT_TRUE(offeredBy(crossing).count(40));
}

TEST(OccluderTreeTests, AnEmptyTreeOffersNothing) {
  const OccluderTree tree({});
  int calls = 0;
  tree.visit({0, 0}, {1, 1}, 1e-6, 1e9, [&](const OccluderTree::Triangle&) {
    ++calls;
    return true;
  });
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(tree.nodes().empty());
}

}  // namespace occluderTreeTests
}  // namespace zelto
