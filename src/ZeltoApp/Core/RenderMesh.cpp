#include "ZeltoApp/Core/RenderMesh.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ZeltoApp/Core/SceneMapping.hpp"

namespace zelto {

namespace renderMeshDetail {

using Vec3 = std::array<float, 3>;

inline Vec3 faceNormal(const Vec3& e, const Vec3& f, const Vec3& g) {
  const Vec3 u{f[0] - e[0], f[1] - e[1], f[2] - e[2]};
  const Vec3 v{g[0] - e[0], g[1] - e[1], g[2] - e[2]};
  const Vec3 n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  const float squared = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
  // A NaN squared length fails the comparison and takes the upward normal too.
  if (!(squared > 0.0f)) return {0.0f, 1.0f, 0.0f};
  if (!std::isfinite(squared)) return {0.0f, 1.0f, 0.0f};
  const float inverse = 1.0f / std::sqrt(squared);
  return {n[0] * inverse, n[1] * inverse, n[2] * inverse};
}

bool isRenderable(const Mesh& mesh) {
  constexpr std::uint64_t indexLimit = std::uint64_t{1} << 32;
  if (static_cast<std::uint64_t>(mesh.triangles.size()) * 3 >= indexLimit) return false;
  std::uint32_t largest = 0;
  for (const auto& triangle : mesh.triangles) largest = std::max({largest, triangle[0], triangle[1], triangle[2]});
  return mesh.triangles.empty() || largest < mesh.vertices.size();
}

}  // namespace renderMeshDetail

using renderMeshDetail::faceNormal;
using renderMeshDetail::isRenderable;
using renderMeshDetail::Vec3;

RenderMesh::RenderMesh(const Mesh& mesh) {
  if (!isRenderable(mesh)) return;
  // Each array is sized once, without a fill, and each element written once by index.
  const std::size_t triangleCount = mesh.triangles.size();
  const std::size_t count = triangleCount * 3;
  positions.resize(count);
  normals.resize(count);
  indices.resize(count);
  const Vec3* const vertices = mesh.vertices.data();
  const std::array<std::uint32_t, 3>* const triangles = mesh.triangles.data();
  Vec3* const position = positions.data();
  Vec3* const normal = normals.data();
  for (std::size_t t = 0; t < triangleCount; ++t) {
    const std::array<std::uint32_t, 3>& triangle = triangles[t];
    const Vec3 e = SceneMapping::scenePoint(vertices[triangle[0]]);
    const Vec3 f = SceneMapping::scenePoint(vertices[triangle[1]]);
    const Vec3 g = SceneMapping::scenePoint(vertices[triangle[2]]);
    const Vec3 n = faceNormal(e, f, g);
    position[3 * t] = e;
    position[3 * t + 1] = f;
    position[3 * t + 2] = g;
    normal[3 * t] = n;
    normal[3 * t + 1] = n;
    normal[3 * t + 2] = n;
  }
  std::uint32_t* const index = indices.data();
  for (std::size_t i = 0; i < count; ++i) index[i] = static_cast<std::uint32_t>(i);
}

const RenderMesh& RenderMesh::empty() {
  static const RenderMesh shared;
  return shared;
}

RenderMesh::RenderMesh(const std::vector<Quad>& quads) {
  positions.reserve(quads.size() * 4);
  normals.reserve(quads.size() * 4);
  indices.reserve(quads.size() * 6);
  for (const Quad& quad : quads) {
    const auto b = static_cast<std::uint32_t>(positions.size());
    for (const Point2D& corner : quad) {
      positions.push_back(SceneMapping::scenePoint(corner));
      normals.push_back({0.0f, 1.0f, 0.0f});
    }
    indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
}

std::vector<float> RenderMesh::gridPositions(double lower, double upper, double step) {
  if (!std::isfinite(lower) || !std::isfinite(upper) || !std::isfinite(step) || !(step > 0.0)) return {};
  const double first = std::ceil(lower / step - 1e-9);
  const double last = std::floor(upper / step + 1e-9);
  // The quotients may overflow to infinity for a tiny step; the count check also keeps the
  // conversion to an integer defined.
  if (!std::isfinite(first) || !std::isfinite(last) || last < first) return {};
  if (last - first + 1.0 > static_cast<double>(maximumGridPositions)) return {};
  const auto from = static_cast<std::int64_t>(first);
  const auto to = static_cast<std::int64_t>(last);
  std::vector<float> values;
  values.reserve(static_cast<std::size_t>(to - from + 1));
  for (std::int64_t k = from; k <= to; ++k) values.push_back(static_cast<float>(step * static_cast<double>(k)));
  return values;
}

RenderMesh RenderMesh::gridLines(Millimeters pitch, std::array<double, 2> min, std::array<double, 2> max,
                                 double width) {
  if (!(pitch.value > 0.0) || !(max[0] > min[0]) || !(max[1] > min[1])) return empty();
  const float h = static_cast<float>(width * 0.5);
  const std::vector<float> xs = gridPositions(min[0], max[0], pitch.value);
  const std::vector<float> ys = gridPositions(min[1], max[1], pitch.value);
  const auto x0 = static_cast<float>(min[0]);
  const auto x1 = static_cast<float>(max[0]);
  const auto y0 = static_cast<float>(min[1]);
  const auto y1 = static_cast<float>(max[1]);
  std::vector<Quad> quads;
  quads.reserve(xs.size() + ys.size());
  for (const float m : xs) quads.push_back({{{m - h, y0}, {m + h, y0}, {m + h, y1}, {m - h, y1}}});
  for (const float m : ys) quads.push_back({{{x0, m - h}, {x1, m - h}, {x1, m + h}, {x0, m + h}}});
  return RenderMesh(quads);
}

RenderMesh RenderMesh::frame(std::array<double, 2> min, std::array<double, 2> max, double width) {
  if (!(max[0] > min[0]) || !(max[1] > min[1]) || !(width > 0.0)) return empty();
  const auto x0 = static_cast<float>(min[0]);
  const auto x1 = static_cast<float>(max[0]);
  const auto y0 = static_cast<float>(min[1]);
  const auto y1 = static_cast<float>(max[1]);
  const auto w = static_cast<float>(width);
  return RenderMesh(std::vector<Quad>{
      {{{x0, y0}, {x1, y0}, {x1, y0 + w}, {x0, y0 + w}}},
      {{{x0, y1 - w}, {x1, y1 - w}, {x1, y1}, {x0, y1}}},
      {{{x0, y0 + w}, {x0 + w, y0 + w}, {x0 + w, y1 - w}, {x0, y1 - w}}},
      {{{x1 - w, y0 + w}, {x1, y0 + w}, {x1, y1 - w}, {x1 - w, y1 - w}}},
  });
}

std::array<float, 3> RenderMesh::scenePoint(const std::array<float, 3>& model) {
  return SceneMapping::scenePoint(model);
}

}  // namespace zelto
