#include "ZeltoGeometry/MeshLibrary/AffineTransform.hpp"

#include <cmath>
#include <utility>

#include "ZeltoGeometry/MeshLibrary/DegreeTrigonometry.hpp"
#include "ZeltoGeometry/MeshLibrary/StatusCodes.hpp"

namespace zelto::meshlib {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

Matrix multiply(const Matrix& a, const Matrix& b) {
  Matrix m{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      m[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    }
  }
  return m;
}

}  // namespace

AffineTransform AffineTransform::translation(double x, double y, double z) {
  AffineTransform t;
  t.offset = {x, y, z};
  return t;
}

AffineTransform AffineTransform::rotation(double xDegrees, double yDegrees, double zDegrees) {
  const double cx = cosDegrees(xDegrees), sx = sinDegrees(xDegrees);
  const double cy = cosDegrees(yDegrees), sy = sinDegrees(yDegrees);
  const double cz = cosDegrees(zDegrees), sz = sinDegrees(zDegrees);
  const Matrix rx{{{1, 0, 0}, {0, cx, -sx}, {0, sx, cx}}};
  const Matrix ry{{{cy, 0, sy}, {0, 1, 0}, {-sy, 0, cy}}};
  const Matrix rz{{{cz, -sz, 0}, {sz, cz, 0}, {0, 0, 1}}};
  AffineTransform t;
  t.linear = multiply(rz, multiply(ry, rx));
  return t;
}

AffineTransform AffineTransform::scaling(double x, double y, double z) {
  AffineTransform t;
  t.linear = {{{x, 0, 0}, {0, y, 0}, {0, 0, z}}};
  return t;
}

AffineTransform AffineTransform::mirror(double normalX, double normalY, double normalZ) {
  const double length = std::sqrt(normalX * normalX + normalY * normalY + normalZ * normalZ);
  const std::array<double, 3> n{normalX / length, normalY / length, normalZ / length};
  AffineTransform t;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      t.linear[i][j] = (i == j ? 1.0 : 0.0) - 2.0 * n[i] * n[j];
    }
  }
  return t;
}

double AffineTransform::determinant() const {
  const Matrix& m = linear;
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

bool AffineTransform::isFinite() const {
  for (const auto& row : linear) {
    for (double value : row) {
      if (!std::isfinite(value)) return false;
    }
  }
  for (double value : offset) {
    if (!std::isfinite(value)) return false;
  }
  return true;
}

SolidResult transformed(const SolidResult& input, const AffineTransform& transform) {
  if (input.status != 0) return SolidResult{TriangleMesh{}, input.status};
  if (!transform.isFinite()) return SolidResult{TriangleMesh{}, statusNonFiniteVertex};
  const double determinant = transform.determinant();
  if (determinant == 0.0) return {};

  SolidResult result;
  TriangleMesh& mesh = result.mesh;
  mesh.vertices.reserve(input.mesh.vertices.size());
  const auto& m = transform.linear;
  const auto& o = transform.offset;
  for (const auto& p : input.mesh.vertices) {
    const std::array<double, 3> q{m[0][0] * p[0] + m[0][1] * p[1] + m[0][2] * p[2] + o[0],
                                  m[1][0] * p[0] + m[1][1] * p[1] + m[1][2] * p[2] + o[1],
                                  m[2][0] * p[0] + m[2][1] * p[1] + m[2][2] * p[2] + o[2]};
    if (!std::isfinite(q[0]) || !std::isfinite(q[1]) || !std::isfinite(q[2])) {
      return SolidResult{TriangleMesh{}, statusNonFiniteVertex};
    }
    mesh.vertices.push_back(q);
  }
  mesh.triangles = input.mesh.triangles;
  if (determinant < 0.0) {
    for (auto& t : mesh.triangles) std::swap(t[1], t[2]);
  }
  return result;
}

}  // namespace zelto::meshlib
