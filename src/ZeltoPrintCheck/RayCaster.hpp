#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ZeltoPrintCheck/MeshTopology.hpp"
#include "ZeltoPrintCheck/Vector3.hpp"

namespace zelto {

// How far a ray travels from a point before it meets a triangle of the mesh, through a tree of boxes
// over the triangles. Built once per print check; casting never changes it.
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

  const std::vector<Node>& nodes() const { return nodes_; }
  const std::vector<std::int64_t>& order() const { return order_; }

 private:
  bool hits(std::int64_t triangle, const Vector3& origin, const Vector3& direction, double& best) const;

  std::vector<Vector3> a_;
  std::vector<Vector3> b_;
  std::vector<Vector3> c_;
  std::vector<std::int64_t> order_;
  std::vector<Node> nodes_;
};

}  // namespace zelto
