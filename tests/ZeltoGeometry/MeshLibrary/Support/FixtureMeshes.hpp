#pragma once

// Operands of Booleans that once failed, read from the fixtures folder's OFF files.

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

#include "ZeltoGeometry/MeshLibrary/TriangleMesh.hpp"

namespace zelto::meshlib::testing {

// A triangle mesh from an OFF file of the fixtures folder, empty when it cannot be read.
inline TriangleMesh fixtureMesh(const std::string& name) {
  std::ifstream in(std::filesystem::path(ZELTO_MESH_LIBRARY_FIXTURES) / name);
  std::string header;
  std::size_t vertexCount = 0;
  std::size_t faceCount = 0;
  std::size_t edgeCount = 0;
  if (!(in >> header >> vertexCount >> faceCount >> edgeCount) || header != "OFF") return {};
  TriangleMesh mesh;
  mesh.vertices.resize(vertexCount);
  mesh.triangles.resize(faceCount);
  for (auto& v : mesh.vertices) in >> v[0] >> v[1] >> v[2];
  for (auto& t : mesh.triangles) {
    int corners = 0;
    in >> corners >> t[0] >> t[1] >> t[2];
    if (corners != 3) return {};
  }
  return in ? mesh : TriangleMesh{};
}

}  // namespace zelto::meshlib::testing
