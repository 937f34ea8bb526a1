#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "ZeltoPrintCheck/LargeBlockAllocator.hpp"
#include "ZeltoPrintCheck/MeshTopology.hpp"
#include "ZeltoPrintCheck/Vector3.hpp"

namespace zelto {

// How far a ray travels from a point before it meets a triangle of the mesh, through a tree of boxes
// over the triangles. Built once per print check; casting never changes it.
//
// Casts walk a tree shaped for them: on large meshes its upper levels halve a grid over the centres,
// and below that each split is chosen by the surface-area heuristic over binned centres, so that
// long thin triangles do not swell the boxes of their small neighbours; the longest slivers are
// also cut into pieces boxed on their own. Up to three levels of that binary tree make one level of
// branches with up to eight children, and the children are entered nearest first. The answer does not depend on the
// tree: it is the nearest hit among all triangles, each tested exactly as described at `cast`, and a box is passed over
// only when no point of it lies on the ray before the best hit so far. `nodes` and `order` give the balanced tree of
// the same triangles (a median split of the centres along the longest side), built on first request.
class RayCaster {
 public:
  // A box of the tree. Nodes are stored depth first: the left child of an inner node at index i is
  // node i + 1, and only the right child's index is kept.
  struct Node {
    Vector3 lower;
    Vector3 upper;            // the box holds every corner of every triangle of the node
    std::int64_t start = 0;   // first position in `order` covered
    std::int64_t count = 0;   // triangles of a leaf (1 to 4); 0 for an inner node
    std::int64_t right = -1;  // -1 for a leaf
  };

  explicit RayCaster(const MeshTopology& topology);

  // The smallest t > 1e-6 at which origin + t × direction lies on a triangle other than `skipping`
  // (any value that is no triangle index skips none), when t < maxDistance; nothing otherwise. With
  // a unit direction t is a distance. Edges and corners count as inside.
  std::optional<double> cast(const Vector3& origin, const Vector3& direction, double maxDistance,
                             std::int64_t skipping) const;

  // The balanced tree: pre-order nodes, leaves of 1 to 4 triangles, each range split at its middle
  // after a stable sort of the centres along the longest side of its box.
  const std::vector<Node>& nodes() const;
  const std::vector<std::int64_t>& order() const;

 private:
  using Corner = std::array<float, 3>;

  // An inner node of the casting tree with the boxes of its two to eight children, so that four
  // 64-byte lines give everything a ray needs to choose where to go. Mesh coordinates are floats, so
  // the boxes are exact in floats.
  struct alignas(64) Branch {
    std::array<std::array<float, 8>, 3> lower{};  // [axis][child]
    std::array<std::array<float, 8>, 3> upper{};
    // A child branch's index, or for a leaf -1 - (first facet × 8 + facets), with 1 to 4 facets. A
    // missing child is a leaf of no facets with the box +∞ to +∞, which no finite ray enters.
    std::array<std::int64_t, 8> child{};
  };

  // A triangle's corners, in casting-tree order, so that the triangles of a leaf lie side by side;
  // 40 bytes, so that a leaf of four takes two and a half cache lines.
  struct Facet {
    static constexpr std::uint32_t invalidBit = std::uint32_t{1} << 31U;

    Corner a{};
    Corner b{};
    Corner c{};
    // The triangle's index (below 2^30, as in the topology), with `invalidBit` set when a corner
    // index is out of range: then the corners are NaN.
    std::uint32_t tag = 0;

    std::int64_t index() const { return static_cast<std::int64_t>(tag & ~invalidBit); }
    bool valid() const { return (tag & invalidBit) == 0; }
    // The centroid as the topology gives it.
    Vector3 center() const;
  };

  void buildBalancedTree() const;

  LargeVector<Branch> branches_;
  LargeVector<Facet> facets_;
  std::int64_t root_ = 0;  // a branch index or a leaf, as `Branch::child`
  // The balanced tree, made when first asked for; a caster belongs to one print check on one thread.
  mutable bool balanced_ = false;
  mutable std::vector<std::int64_t> order_;
  mutable std::vector<Node> nodes_;
};

}  // namespace zelto
