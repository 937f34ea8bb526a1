#pragma once

// The pieces into which the other operand's surface cuts one face of the Boolean core. The face's
// sides, cut at their crossings, and the segments where the other surface passes form a planar
// graph; its cycles bound the pieces. Every decision is topological or an exact sign of the double
// inputs, never a comparison of rounded crossing points, except which piece holds a loop that
// touches nothing where more than one piece could, which the rounded points decide where they
// leave no doubt:
// - cycles are traced by the graph alone: at a crossing on a side the way turns into the segment
//   there, at a crossing inside the face it goes on along the other segment;
// - a loop of segments inside the face runs counter-clockwise or clockwise by the exact turn of its
//   directions, each the cut of a face of the other surface seen along the edge it leaves through;
// - each piece is inside or outside the other operand as its sides say, flipping across segments.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/MeshBoolean.hpp"
#include "ZeltoGeometry/MeshLibrary/PolygonEarClipping.hpp"

namespace zelto::meshlib {

class CutFacePlanarGraph {
 public:
  using Point = std::array<double, 3>;
  using Point2 = PolygonEarClipping::Point2;
  using Loop = PolygonEarClipping::Loop;

  // Nodes 0, 1, 2 are the face's corners, counter-clockwise seen from outside; further nodes are
  // crossings, on a side or inside the face.
  struct Face {
    std::array<Point, 3> corners;
    // The crossings met along side k, from corner k towards corner k + 1.
    std::array<std::vector<std::uint32_t>, 3> sideNodes;
    // Whether each corner lies inside the other operand (1) or outside (0).
    std::array<int, 3> cornerInside{};
    // For a crossing inside the face, the other surface's edge that crosses it there.
    std::vector<std::array<Point, 2>> nodeEdges;
    // The nodes seen along the face's normal, rounded: only for telling which piece holds a loop.
    std::vector<Point2> points;
  };

  // Where a face of the other surface crosses this one, between two nodes; `other` are that face's
  // corners.
  struct Segment {
    std::uint32_t from;
    std::uint32_t to;
    std::array<Point, 3> other;
  };

  struct Piece {
    Loop outline;  // counter-clockwise
    std::vector<Loop> holes;
    int inside;  // inside the other operand (1) or outside (0)
  };

  struct Split {
    std::vector<Piece> pieces;
    MeshBooleanFailure failure = MeshBooleanFailure::none;
  };

  CutFacePlanarGraph();
  ~CutFacePlanarGraph();
  CutFacePlanarGraph(const CutFacePlanarGraph&) = delete;
  CutFacePlanarGraph& operator=(const CutFacePlanarGraph&) = delete;

  // The graph's tables are kept from one split to the next: a Boolean splits thousands of faces,
  // each into a few pieces. So is the split returned, which the next split replaces.
  const Split& split(const Face& face, const std::vector<Segment>& segments);

 private:
  struct Tables;
  std::unique_ptr<Tables> tables_;
};

}  // namespace zelto::meshlib
