#include "ZeltoGeometry/MeshLibrary/CutFacePlanarGraph.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zelto::meshlib {
namespace cutFacePlanarGraphTests {

using Point = CutFacePlanarGraph::Point;
using Loop = CutFacePlanarGraph::Loop;

// The face z = 0 with corners (0, 0), (100, 0), (0, 100), cut by the side faces of upright
// triangular prisms from z = -1 to z = 1 whose footprints lie inside it. Each side of a prism is a
// quad of two triangles; the face meets each prism's upright edges and the quads' diagonals, and
// each prism leaves one loop of six segments.
struct PrismCut {
  CutFacePlanarGraph::Face face;
  std::vector<CutFacePlanarGraph::Segment> segments;

  PrismCut() {
    face.corners = {Point{0, 0, 0}, Point{100, 0, 0}, Point{0, 100, 0}};
    face.cornerInside = {0, 0, 0};
    for (int k = 0; k < 3; ++k) addNode(face.corners[k], {});
  }

  std::uint32_t addNode(const Point& at, const std::array<Point, 2>& edge) {
    face.points.push_back({at[0], at[1]});
    face.nodeEdges.push_back(edge);
    return static_cast<std::uint32_t>(face.points.size() - 1);
  }

  // A prism over the footprint a, b, c, counter-clockwise seen from above.
  void addPrism(const std::array<std::array<double, 2>, 3>& footprint) {
    std::array<Point, 3> bottom{};
    std::array<Point, 3> top{};
    for (int i = 0; i < 3; ++i) {
      bottom[i] = {footprint[i][0], footprint[i][1], -1};
      top[i] = {footprint[i][0], footprint[i][1], 1};
    }
    std::array<std::uint32_t, 3> upright{};
    std::array<std::uint32_t, 3> diagonal{};
    for (int i = 0; i < 3; ++i) upright[i] = addNode({bottom[i][0], bottom[i][1], 0}, {bottom[i], top[i]});
    for (int i = 0; i < 3; ++i) {
      const int j = (i + 1) % 3;
      diagonal[i] =
          addNode({(bottom[i][0] + bottom[j][0]) / 2, (bottom[i][1] + bottom[j][1]) / 2, 0}, {bottom[i], top[j]});
      // The quad bottom i, bottom j, top j, top i, outward: two triangles sharing its diagonal.
      segments.push_back({upright[i], diagonal[i], {bottom[i], top[j], top[i]}});
      segments.push_back({diagonal[i], upright[j], {bottom[i], bottom[j], top[j]}});
    }
  }
};

double signedArea(const CutFacePlanarGraph::Face& face, const Loop& loop) {
  double sum = 0;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const auto& p = face.points[loop[i]];
    const auto& q = face.points[loop[(i + 1) % loop.size()]];
    sum += p[0] * q[1] - p[1] * q[0];
  }
  return sum / 2;
}

// Pieces by their area, each with the areas of its holes and its side.
struct PieceSummary {
  double area;
  std::vector<double> holes;
  int inside;
};

std::vector<PieceSummary> summary(const PrismCut& cut, const CutFacePlanarGraph::Split& split) {
  std::vector<PieceSummary> pieces;
  for (const auto& piece : split.pieces) {
    PieceSummary s{signedArea(cut.face, piece.outline), {}, piece.inside};
    for (const Loop& hole : piece.holes) s.holes.push_back(signedArea(cut.face, hole));
    std::sort(s.holes.begin(), s.holes.end());
    pieces.push_back(s);
  }
  std::sort(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) { return a.area > b.area; });
  return pieces;
}

// Loops that touch nothing: each runs clockwise as a hole of the smallest piece around it and
// counter-clockwise as a piece of its own, on the other side of the prism's surface.
TEST(CutFacePlanarGraphTests, LoopsInsideTheFaceAreHolesOfTheSmallestPieceAroundThem) {
  PrismCut single;
  single.addPrism({{{10, 10}, {40, 10}, {10, 40}}});
  PrismCut nested;
  nested.addPrism({{{10, 10}, {70, 10}, {10, 70}}});
  nested.addPrism({{{20, 20}, {30, 20}, {20, 30}}});
  PrismCut apart;
  apart.addPrism({{{10, 10}, {20, 10}, {10, 20}}});
  apart.addPrism({{{50, 10}, {60, 10}, {50, 20}}});
  struct Case {
    std::string name;
    const PrismCut* cut;
    std::vector<PieceSummary> expected;
  };
  const std::vector<Case> cases{
      {"OnePrism", &single, {{5000, {-450}, 0}, {450, {}, 1}}},
      {"PrismInsideAPrism", &nested, {{5000, {-1800}, 0}, {1800, {-50}, 1}, {50, {}, 0}}},
      {"PrismsApart", &apart, {{5000, {-50, -50}, 0}, {50, {}, 1}, {50, {}, 1}}},
  };
  // One graph splits every face in turn, as the core's does.
  CutFacePlanarGraph graph;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CutFacePlanarGraph::Split split = graph.split(c.cut->face, c.cut->segments);
    ASSERT_EQ(split.failure, MeshBooleanFailure::none);
    const std::vector<PieceSummary> pieces = summary(*c.cut, split);
    ASSERT_EQ(pieces.size(), c.expected.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      // Areas of points given in doubles from small integers and halves: exact.
      EXPECT_EQ(pieces[i].area, c.expected[i].area) << i;
      EXPECT_EQ(pieces[i].holes, c.expected[i].holes) << i;
      EXPECT_EQ(pieces[i].inside, c.expected[i].inside) << i;
    }
  }
}

// A loop whose segments say a crossing inside the face has three segments, or that a side's
// crossings leave the wrong side at the next corner, is refused, not guessed.
TEST(CutFacePlanarGraphTests, GraphsThatDoNotCloseUpAreRefused) {
  PrismCut extraSegment;
  extraSegment.addPrism({{{10, 10}, {40, 10}, {10, 40}}});
  extraSegment.segments.push_back(extraSegment.segments.front());
  PrismCut wrongCorner;
  wrongCorner.addPrism({{{10, 10}, {40, 10}, {10, 40}}});
  wrongCorner.face.cornerInside[1] = 1;
  PrismCut sound;
  sound.addPrism({{{10, 10}, {40, 10}, {10, 40}}});
  CutFacePlanarGraph graph;
  for (const PrismCut* cut : {&extraSegment, &wrongCorner}) {
    const CutFacePlanarGraph::Split split = graph.split(cut->face, cut->segments);
    EXPECT_EQ(split.failure, MeshBooleanFailure::inconsistentCrossings);
    EXPECT_TRUE(split.pieces.empty());
  }
  // What a refused split leaves in the graph's tables does not reach the next one.
  const CutFacePlanarGraph::Split after = graph.split(sound.face, sound.segments);
  EXPECT_EQ(after.failure, MeshBooleanFailure::none);
  EXPECT_EQ(after.pieces.size(), 2U);
}

}  // namespace cutFacePlanarGraphTests
}  // namespace zelto::meshlib
