#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "ZeltoGeometry/Mesh.hpp"
#include "ZeltoGeometry/Vector3D.hpp"
#include "ZeltoPrintCheck/LargeBlockAllocator.hpp"
#include "ZeltoPrintCheck/PrintFinding.hpp"
#include "ZeltoPrintCheck/Vector3.hpp"

namespace zelto {

// The adjacency of a mesh as its vertex indices express it (nothing welded or merged), built once
// per print check and read by every check.
//
// A triangle with an index out of range (meshes come from files too) gets area 0, a zero normal and
// centroid, -1 neighbours, no edges and no entries in the vertex lists, so every check passes it by.
//
// Indices are kept in 32 bits, vertex indices as the mesh has them: on a large mesh the topology is
// most of the memory a check touches, and every byte of it is written before any check starts.
class MeshTopology {
 public:
  using VertexIndex = std::uint32_t;
  // A triangle's position in the mesh; -1 for none.
  using TriangleIndex = std::int32_t;
  using Triangle = std::array<VertexIndex, 3>;
  using Neighbors = std::array<TriangleIndex, 3>;
  using Labels = std::unordered_map<std::int64_t, PrintFinding::Level>;

  // Triangles from this position on (beyond a billion, over 12 GB of indices) are passed by like
  // those with an index out of range, so that triangle indices and the corner count of the vertex
  // lists fit 32 bits.
  static constexpr std::size_t indexedTriangles = std::size_t{1} << 30;

  explicit MeshTopology(const Mesh& mesh);

  std::int64_t vertexCount() const { return static_cast<std::int64_t>(positions_.size()); }
  std::int64_t triangleCount() const { return static_cast<std::int64_t>(triangles_.size()); }

  const LargeVector<Vector3>& positions() const { return positions_; }
  const LargeVector<Triangle>& triangles() const { return triangles_; }
  // Unit normals by the right-hand rule over the corner order; zero for a triangle without area.
  const LargeVector<Vector3>& normals() const { return normals_; }
  const LargeVector<double>& areas() const { return areas_; }
  const LargeVector<Vector3>& centroids() const { return centroids_; }
  // Entry k: the triangle using the edge from corner k to corner k + 1 in the opposite direction
  // (the highest such index), or -1. A neighbour wound the other way is not found.
  const LargeVector<Neighbors>& neighbors() const { return neighbors_; }
  // One entry per corner that is `vertex`, in ascending triangle order: the vertex that follows it
  // in that triangle, and the triangle.
  std::span<const VertexIndex> vertexNeighbors(std::int64_t vertex) const;
  std::span<const TriangleIndex> vertexTriangles(std::int64_t vertex) const;
  // Whether the mesh is closed, consistently wound and edge-manifold: the same answer as
  // `Mesh::isClosedManifold`, read off the adjacency instead of a set of all edges.
  bool isClosedManifold() const { return isClosedManifold_; }
  // The lowest z of all vertices, used or not; 0 without vertices.
  double minZ() const { return minZ_; }

  // The given triangles grouped into edge-connected regions, in the order of their smallest index;
  // each region starts with that index and goes on depth first. Indices that name no triangle are
  // left out.
  std::vector<std::vector<std::int64_t>> regions(std::span<const std::int64_t> triangles) const;
  // The same, keeping triangles of different labels apart (a triangle without a label only joins
  // another one without).
  std::vector<std::vector<std::int64_t>> regions(std::span<const std::int64_t> triangles, const Labels& labels) const;

  struct CenterAndArea {
    Vector3D center;
    double area = 0.0;
  };
  // The area-weighted centre of the listed triangles and their total area; the first one's centroid
  // when none has area; the origin for an empty list. Where `shares` holds a number for a triangle
  // (by index), the triangle counts with that share of its area.
  CenterAndArea centerAndArea(std::span<const std::int64_t> triangles, std::span<const double> shares = {}) const;

 private:
  std::vector<std::vector<std::int64_t>> group(std::span<const std::int64_t> triangles, const Labels* labels) const;
  // Whether triangle t has all its corners and is within the indexed range.
  bool isIndexed(std::size_t t) const;
  void linkVertices();
  void connect();
  template <typename Index>
  std::span<const Index> vertexRun(const LargeVector<Index>& list, std::int64_t vertex) const;

  LargeVector<Vector3> positions_;
  LargeVector<Triangle> triangles_;
  LargeVector<Vector3> normals_;
  LargeVector<double> areas_;
  LargeVector<Vector3> centroids_;
  LargeVector<Neighbors> neighbors_;
  // Both vertex lists share one flat layout: the entries of vertex v lie between vertexStart_[v] and
  // vertexStart_[v + 1].
  LargeVector<std::uint32_t> vertexStart_;
  LargeVector<VertexIndex> vertexNeighbors_;
  LargeVector<TriangleIndex> vertexTriangles_;
  double minZ_ = 0.0;
  bool isClosedManifold_ = false;
};

}  // namespace zelto
