#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "ZeltoApp/Core/RenderMesh.hpp"
#include "ZeltoApp/Viewport/Vector3f.hpp"

namespace zelto {

// Where a ray meets a mesh: distance along the ray (in units of its direction), the point and the
// face normal, in the mesh's own space.
struct MeshHit {
  float distance = 0;
  Vector3f position;
  Vector3f normal;
};

// A bounding-volume hierarchy over the triangles of a render mesh, for picking points of the part.
// Built once per mesh, off the main thread; immutable afterwards, so it may be read from any thread.
class MeshBvh {
 public:
  static constexpr std::uint32_t leafSize = 4;

  explicit MeshBvh(const RenderMesh& mesh);

  std::size_t triangleCount() const { return triangles_.size(); }

  // The nearest hit of the ray with either side of a triangle; none when it misses.
  std::optional<MeshHit> intersect(Vector3f origin, Vector3f direction) const;

  // The same by testing every triangle, for comparison.
  static std::optional<MeshHit> intersectEach(const RenderMesh& mesh, Vector3f origin, Vector3f direction);

 private:
  struct Triangle {
    Vector3f a;
    Vector3f b;
    Vector3f c;
    Vector3f normal;
  };
  struct Node {
    Vector3f lower;
    Vector3f upper;
    // A leaf holds `count` triangles from `first`; an inner node has its two children at `first`
    // and `first + 1`.
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };

  static std::optional<float> hitDistance(const Triangle& triangle, Vector3f origin, Vector3f direction);
  void build(std::vector<Triangle> triangles);

  std::vector<Triangle> triangles_;
  std::vector<Node> nodes_;
};

}  // namespace zelto
