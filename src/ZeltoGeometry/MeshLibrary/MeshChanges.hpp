#pragma once

// Where a mesh differs from the mesh it was made from: the vertices with a face the earlier mesh
// lacks. Faces are matched by the places of their corners, in turn; a place that two vertices of
// either mesh hold matches nothing. Where the earlier mesh is a closed manifold, every edge from an
// unchanged vertex to another is the earlier mesh's, with its two faces: checks of the later mesh
// that look at its edges, or at its faces, need only look where it changed.

#include <array>
#include <cstdint>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/TriangleMesh.hpp"

namespace zelto::meshlib {

class MeshChanges {
 public:
  // `before` has proper triangles only (a result of the Boolean core, or a mesh checked so).
  MeshChanges(const TriangleMesh& mesh, const TriangleMesh& before);

  // For each vertex of the mesh, whether it changed: it has a face `before` lacks, or it stands for
  // a corner of a face of `before` that no face matches, or of one that two faces match. (The
  // latter two leave edges used other than once each way: marked, the checks look at them.)
  const std::vector<char>& changed() const { return changed_; }

  // Whether every face of the mesh has three corners, all its own and in range.
  bool allProper() const { return allProper_; }

  // Whether a face of the mesh has a changed corner.
  bool atChange(const std::array<std::uint32_t, 3>& t) const {
    return (changed_[t[0]] | changed_[t[1]] | changed_[t[2]]) != 0;
  }

  // The proper faces of the mesh with a changed corner, in order: the checks read these alone.
  const std::vector<std::uint32_t>& facesAtChange() const { return facesAtChange_; }

  // The changed vertices and their neighbours, in order.
  std::vector<std::uint32_t> near(const TriangleMesh& mesh) const;

 private:
  std::vector<char> changed_;
  bool allProper_ = true;
  std::vector<std::uint32_t> facesAtChange_;
};

}  // namespace zelto::meshlib
