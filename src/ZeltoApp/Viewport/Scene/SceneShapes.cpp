#include "ZeltoApp/Viewport/Scene/SceneShapes.hpp"

#include <cmath>
#include <numbers>

#include "ZeltoApp/Viewport/Vector3f.hpp"

namespace zelto::SceneShapes {
namespace {

void addFacet(RenderMesh& mesh, Vector3f a, Vector3f b, Vector3f c) {
  Vector3f normal = (b - a).cross(c - a);
  const float length = normal.length();
  normal = length > 0 ? normal * (1 / length) : Vector3f{0, 1, 0};
  for (const Vector3f& p : {a, b, c}) {
    mesh.indices.push_back(static_cast<std::uint32_t>(mesh.positions.size()));
    mesh.positions.push_back({p.x, p.y, p.z});
    mesh.normals.push_back({normal.x, normal.y, normal.z});
  }
}

}  // namespace

RenderMesh sphere(float radius) {
  constexpr int rings = 12;
  constexpr int segments = 24;
  RenderMesh mesh;
  const auto point = [&](int ring, int segment) {
    const double polar = std::numbers::pi * ring / rings;
    // The poles are single points, whatever the rounding of the sine.
    const double across = ring == 0 || ring == rings ? 0 : std::sin(polar);
    // The seam closes exactly: the last segment meets the first on the same points.
    const double azimuth = 2 * std::numbers::pi * (segment % segments) / segments;
    return Vector3f{static_cast<float>(radius * across * std::cos(azimuth)),
                    static_cast<float>(radius * std::cos(polar)),
                    static_cast<float>(-radius * across * std::sin(azimuth))};
  };
  for (int ring = 0; ring < rings; ++ring) {
    for (int segment = 0; segment < segments; ++segment) {
      const Vector3f a = point(ring, segment), b = point(ring + 1, segment);
      const Vector3f c = point(ring + 1, segment + 1), d = point(ring, segment + 1);
      if (ring > 0) {
        addFacet(mesh, a, b, d);
      }
      if (ring < rings - 1) {
        addFacet(mesh, d, b, c);
      }
    }
  }
  return mesh;
}

RenderMesh box(float width, float height, float depth) {
  const float x = width / 2, y = height / 2, z = depth / 2;
  RenderMesh mesh;
  const auto face = [&](Vector3f a, Vector3f b, Vector3f c, Vector3f d) {
    addFacet(mesh, a, b, c);
    addFacet(mesh, a, c, d);
  };
  face({-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z});
  face({x, -y, -z}, {-x, -y, -z}, {-x, y, -z}, {x, y, -z});
  face({x, -y, z}, {x, -y, -z}, {x, y, -z}, {x, y, z});
  face({-x, -y, -z}, {-x, -y, z}, {-x, y, z}, {-x, y, -z});
  face({-x, y, z}, {x, y, z}, {x, y, -z}, {-x, y, -z});
  face({-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z});
  return mesh;
}

}  // namespace zelto::SceneShapes
