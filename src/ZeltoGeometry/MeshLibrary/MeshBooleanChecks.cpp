// The Boolean core's checks of its result: a closed, oriented manifold without flat triangles or
// shells of no thickness, one disc around each vertex where rounding joined new vertices.

#include "ZeltoGeometry/MeshLibrary/MeshBooleanCore.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/MeshBox.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshChanges.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMesh.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMeshMeasures.hpp"

namespace zelto::meshlib::detail {

namespace {

// Whether each side filed by coreSidesByLowerVertex between vertices that `checked` takes is met
// once each way. The sides under each lower vertex need no order here: each higher vertex is marked
// with the group it was last met in, each way.
template <class Checked>
bool coreSidesPaired(std::size_t vertexCount, const std::vector<std::uint32_t>& end, const std::uint64_t* sides,
                     Checked checked) {
  std::vector<std::uint32_t> metForward(vertexCount, kCoreNone);
  std::vector<std::uint32_t> metBackward(vertexCount, kCoreNone);
  std::uint32_t begin = 0;
  for (std::uint32_t low = 0; low < vertexCount; ++low) {
    for (std::uint32_t i = begin; i < end[low]; ++i) {
      if (!checked(low, static_cast<std::uint32_t>(sides[i] >> 32))) continue;
      std::uint32_t& met = coreSideRunsUp(sides[i]) ? metForward[sides[i] >> 32] : metBackward[sides[i] >> 32];
      if (met == low) return false;  // a second side one way
      met = low;
    }
    for (std::uint32_t i = begin; i < end[low]; ++i) {
      const auto high = static_cast<std::uint32_t>(sides[i] >> 32);
      if (checked(low, high) && (metForward[high] != low || metBackward[high] != low)) return false;
    }
    begin = end[low];
  }
  return true;
}

}  // namespace

// Every edge used by exactly two faces, once in each direction. Where `changes` are those of this
// mesh from a closed manifold, only the edges from changed vertices are looked at: every other edge
// is that manifold's.
bool coreIsClosedManifold(const TriangleMesh& mesh, const MeshChanges* changes) {
  std::vector<std::uint32_t> end;
  std::unique_ptr<std::uint64_t[]> sides;
  if (changes != nullptr && !changes->allProper()) return false;
  try {
    sides = coreSidesByLowerVertex(mesh, end, changes != nullptr ? &changes->facesAtChange() : nullptr);
  } catch (const CoreFailure&) {
    return false;
  }
  if (changes == nullptr) {
    return coreSidesPaired(mesh.vertices.size(), end, sides.get(), [](std::uint32_t, std::uint32_t) { return true; });
  }
  // Only the faces around changed vertices are filed: an edge between two unchanged ones may have a
  // face that is not, and is left out.
  const std::vector<char>& changed = changes->changed();
  return coreSidesPaired(mesh.vertices.size(), end, sides.get(), [&changed](std::uint32_t low, std::uint32_t high) {
    return changed[low] != 0 || changed[high] != 0;
  });
}

// A triangle without area: where operands touched, the moved operand can leave two surfaces at
// one place, and rounding can lay a point it made onto an edge (a cap, see FlatCaps). Decided
// exactly: a thin triangle of an operand whose cross product rounds to zero is still a triangle.
// Where `changes` are from a core's result, which has no such triangle, only the faces at changed
// vertices are looked at.
bool coreHasFlatTriangle(const TriangleMesh& mesh, const MeshChanges* changes) {
  const auto flat = [&mesh](const auto& t) { return coreIsExactlyFlat(mesh.vertices, t); };
  if (changes == nullptr) return std::any_of(mesh.triangles.begin(), mesh.triangles.end(), flat);
  return std::any_of(changes->facesAtChange().begin(), changes->facesAtChange().end(),
                     [&](std::uint32_t f) { return flat(mesh.triangles[f]); });
}

// Whether a connected part of the mesh that holds one of `made` encloses no volume (see
// enclosesNothing). A part without a made vertex is an operand's own, passed through untouched.
bool coreHasShellOfNoThickness(const TriangleMesh& mesh, const std::vector<std::uint32_t>& made) {
  const std::vector<std::uint32_t> part = vertexParts(mesh);
  const auto root = [&part](std::uint32_t v) { return part[v]; };
  std::unordered_map<std::uint32_t, std::pair<double, MeshBox>> parts;
  for (const auto& t : mesh.triangles) {
    auto& [volume, box] = parts[root(t[0])];
    const CorePoint& a = mesh.vertices[t[0]];
    const CorePoint& b = mesh.vertices[t[1]];
    const CorePoint& c = mesh.vertices[t[2]];
    volume += coreDot(a, coreCross(b, c)) / 6;
    box.add(a);
    box.add(b);
    box.add(c);
  }
  return std::any_of(made.begin(), made.end(), [&](std::uint32_t v) {
    const auto found = parts.find(root(v));
    return found != parts.end() && enclosesNothing(found->second.first, found->second.second);
  });
}

// Around a vertex where rounding joined new vertices the surface must still be one disc: where it
// is not, two sheets meet at that point and the contact is not the core's to decide.
void CoreEvaluation::checkJoinedVertices() const {
  if (joinedOutputs_.empty()) return;
  std::unordered_map<std::uint32_t, std::vector<std::array<std::uint32_t, 2>>> fans;
  for (const std::uint32_t v : joinedOutputs_) fans[v];
  for (const auto& t : result_.triangles) {
    for (int k = 0; k < 3; ++k) {
      const auto it = fans.find(t[k]);
      if (it != fans.end()) it->second.push_back({t[(k + 1) % 3], t[(k + 2) % 3]});
    }
  }
  for (auto& [vertex, fan] : fans) {
    // The opposite sides of the triangles around the vertex must close into one loop.
    std::sort(fan.begin(), fan.end());
    std::size_t steps = 0;
    std::uint32_t at = fan.empty() ? kCoreNone : fan.front()[0];
    for (; steps < fan.size(); ++steps) {
      const auto next = std::lower_bound(fan.begin(), fan.end(), std::array<std::uint32_t, 2>{at, 0});
      if (next == fan.end() || (*next)[0] != at || (next + 1 != fan.end() && (*(next + 1))[0] == at)) break;
      at = (*next)[1];
      if (at == fan.front()[0]) {
        ++steps;
        break;
      }
    }
    if (fan.empty() || steps != fan.size() || at != fan.front()[0]) {
      throw CoreFailure{MeshBooleanFailure::touchingContact};
    }
  }
}

}  // namespace zelto::meshlib::detail
