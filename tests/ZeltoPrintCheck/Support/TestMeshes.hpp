#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "ZeltoGeometry/Mesh.hpp"

namespace zelto::testing {

// An axis-aligned box from `low` to `high`, 8 vertices and 12 outward-wound triangles (two per
// face, sharing the face's diagonal).
inline Mesh boxMesh(std::array<float, 3> low, std::array<float, 3> high) {
  Mesh mesh;
  for (int corner = 0; corner < 8; ++corner) {
    mesh.vertices.push_back({(corner & 1) != 0 ? high[0] : low[0], (corner & 2) != 0 ? high[1] : low[1],
                             (corner & 4) != 0 ? high[2] : low[2]});
  }
  mesh.triangles = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                    {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
  return mesh;
}

// A box of the given size with its low corner at the origin.
inline Mesh boxMesh(float width, float depth, float height) { return boxMesh({0, 0, 0}, {width, depth, height}); }

// The meshes side by side in one mesh, each keeping its own vertices.
inline Mesh joined(std::initializer_list<Mesh> parts) {
  Mesh mesh;
  for (const Mesh& part : parts) {
    const auto offset = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(), part.vertices.begin(), part.vertices.end());
    for (const auto& triangle : part.triangles) {
      mesh.triangles.push_back({triangle[0] + offset, triangle[1] + offset, triangle[2] + offset});
    }
  }
  return mesh;
}

// Every triangle wound the other way: a closed mesh facing inwards.
inline Mesh flipped(Mesh mesh) {
  for (auto& triangle : mesh.triangles) {
    std::swap(triangle[1], triangle[2]);
  }
  return mesh;
}

// A closed latitude-longitude sphere of `radius` around the origin with 2 × segments × (rings - 1)
// triangles: `rings` bands from pole to pole, each cut into `segments`.
inline Mesh latitudeSphere(float radius, std::uint32_t rings, std::uint32_t segments) {
  Mesh mesh;
  const double pi = 3.141592653589793;
  mesh.vertices.push_back({0, 0, -radius});
  for (std::uint32_t ring = 1; ring < rings; ++ring) {
    const double polar = pi * ring / rings;
    for (std::uint32_t segment = 0; segment < segments; ++segment) {
      const double azimuth = 2 * pi * segment / segments;
      mesh.vertices.push_back({static_cast<float>(radius * std::sin(polar) * std::cos(azimuth)),
                               static_cast<float>(radius * std::sin(polar) * std::sin(azimuth)),
                               static_cast<float>(-radius * std::cos(polar))});
    }
  }
  const auto top = static_cast<std::uint32_t>(mesh.vertices.size());
  mesh.vertices.push_back({0, 0, radius});
  const auto at = [segments](std::uint32_t ring, std::uint32_t segment) {
    return 1 + (ring - 1) * segments + segment % segments;
  };
  for (std::uint32_t segment = 0; segment < segments; ++segment) {
    mesh.triangles.push_back({0, at(1, segment + 1), at(1, segment)});
    mesh.triangles.push_back({top, at(rings - 1, segment), at(rings - 1, segment + 1)});
    for (std::uint32_t ring = 1; ring + 1 < rings; ++ring) {
      mesh.triangles.push_back({at(ring, segment), at(ring, segment + 1), at(ring + 1, segment + 1)});
      mesh.triangles.push_back({at(ring, segment), at(ring + 1, segment + 1), at(ring + 1, segment)});
    }
  }
  return mesh;
}

// A regular octahedron around `center`, its corners `radius` away along the axes: a ball whose
// lowest point is one vertex.
inline Mesh octahedron(std::array<float, 3> center, float radius) {
  Mesh mesh;
  const auto [x, y, z] = center;
  mesh.vertices = {{x + radius, y, z}, {x - radius, y, z}, {x, y + radius, z},
                   {x, y - radius, z}, {x, y, z + radius}, {x, y, z - radius}};
  mesh.triangles = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4}, {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
  return mesh;
}

// A square pyramid standing on its tip at `tip`, its square top `height` higher and `half` wide on
// each side of the axis.
inline Mesh tipDownPyramid(std::array<float, 3> tip, float half, float height) {
  Mesh mesh;
  const auto [x, y, z] = tip;
  mesh.vertices = {{x, y, z},
                   {x - half, y - half, z + height},
                   {x + half, y - half, z + height},
                   {x + half, y + half, z + height},
                   {x - half, y + half, z + height}};
  mesh.triangles = {{0, 2, 1}, {0, 3, 2}, {0, 4, 3}, {0, 1, 4}, {1, 2, 3}, {1, 3, 4}};
  return mesh;
}

enum class Axis { x, y };

// A closed prism: the counter-clockwise `outline` (u, v) swept `length` along `axis` from 0, with v
// as z and u as the other horizontal axis; `caps` triangulate the outline by its point indices.
// Every triangle is wound to face outwards.
inline Mesh prism(const std::vector<std::array<float, 2>>& outline,
                  const std::vector<std::array<std::uint32_t, 3>>& caps, float length, Axis axis = Axis::y) {
  Mesh mesh;
  const auto n = static_cast<std::uint32_t>(outline.size());
  for (const float t : {0.0F, length}) {
    for (const auto& [u, v] : outline) {
      mesh.vertices.push_back(axis == Axis::y ? std::array<float, 3>{u, t, v} : std::array<float, 3>{t, u, v});
    }
  }
  const auto at = [&](std::uint32_t i) {
    const auto& p = mesh.vertices[i];
    return std::array<double, 3>{p[0], p[1], p[2]};
  };
  // Appends the triangle wound so that its normal leans towards `outward`.
  const auto add = [&](std::array<std::uint32_t, 3> t, std::array<double, 3> outward) {
    const auto a = at(t[0]), b = at(t[1]), c = at(t[2]);
    const std::array<double, 3> e1{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const std::array<double, 3> e2{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const std::array<double, 3> normal{e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                       e1[0] * e2[1] - e1[1] * e2[0]};
    if (normal[0] * outward[0] + normal[1] * outward[1] + normal[2] * outward[2] < 0) {
      std::swap(t[1], t[2]);
    }
    mesh.triangles.push_back(t);
  };
  const auto lift = [&](double u, double v, double t) {
    return axis == Axis::y ? std::array<double, 3>{u, t, v} : std::array<double, 3>{t, u, v};
  };
  for (const auto& cap : caps) {
    add(cap, lift(0, 0, -1));
    add({cap[0] + n, cap[1] + n, cap[2] + n}, lift(0, 0, 1));
  }
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t j = (i + 1) % n;
    const double du = outline[j][0] - outline[i][0];
    const double dv = outline[j][1] - outline[i][1];
    const auto outward = lift(dv, -du, 0);
    add({i, j, j + n}, outward);
    add({i, j + n, i + n}, outward);
  }
  return mesh;
}

// A regular polygon of `sides` corners around (0, radius) with one side flat at the bottom, fanned from
// its first corner: the outline and caps of a cylinder lying on a flat.
inline std::pair<std::vector<std::array<float, 2>>, std::vector<std::array<std::uint32_t, 3>>> polygon(
    std::uint32_t sides, double radius) {
  std::vector<std::array<float, 2>> outline;
  std::vector<std::array<std::uint32_t, 3>> caps;
  const double pi = 3.141592653589793;
  for (std::uint32_t i = 0; i < sides; ++i) {
    const double angle = -pi / 2 - pi / sides + 2 * pi * i / sides;
    outline.push_back(
        {static_cast<float>(radius * std::cos(angle)), static_cast<float>(radius + radius * std::sin(angle))});
  }
  for (std::uint32_t i = 1; i + 1 < sides; ++i) {
    caps.push_back({0, i, i + 1});
  }
  return {outline, caps};
}

// A `width` × `length` ceiling at z = 5 facing down, cut into `cells` × `cells` rectangles of two
// triangles each, with walls going down to z = 0 along x = 0 and, when `bothSides`, along x = width;
// its short edges are open.
inline Mesh finelyCutCeiling(float width, float length, std::uint32_t cells, bool bothSides) {
  Mesh mesh;
  const auto at = [cells](std::uint32_t i, std::uint32_t j) { return j * (cells + 1) + i; };
  for (std::uint32_t j = 0; j <= cells; ++j) {
    for (std::uint32_t i = 0; i <= cells; ++i) {
      mesh.vertices.push_back({width * static_cast<float>(i) / static_cast<float>(cells),
                               length * static_cast<float>(j) / static_cast<float>(cells), 5});
    }
  }
  for (std::uint32_t j = 0; j < cells; ++j) {
    for (std::uint32_t i = 0; i < cells; ++i) {
      mesh.triangles.push_back({at(i, j), at(i + 1, j + 1), at(i + 1, j)});
      mesh.triangles.push_back({at(i, j), at(i, j + 1), at(i + 1, j + 1)});
    }
  }
  for (std::uint32_t j = 0; j < cells; ++j) {
    for (const bool left : {true, false}) {
      if (!left && !bothSides) {
        continue;
      }
      const std::uint32_t a = left ? at(0, j) : at(cells, j + 1);
      const std::uint32_t b = left ? at(0, j + 1) : at(cells, j);
      const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
      const auto pa = mesh.vertices[a];
      const auto pb = mesh.vertices[b];
      mesh.vertices.push_back({pa[0], pa[1], 0});
      mesh.vertices.push_back({pb[0], pb[1], 0});
      mesh.triangles.push_back({b, a, base});
      mesh.triangles.push_back({b, base, base + 1});
    }
  }
  return mesh;
}

}  // namespace zelto::testing
