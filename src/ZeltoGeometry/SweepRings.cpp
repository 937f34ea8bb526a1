#include "ZeltoGeometry/SweepRings.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>

#include "ZeltoGeometry/GeometryError.hpp"

namespace zelto::sweep {

namespace {

using Matrix = std::array<Point, 3>;  // rows

Point operator+(const Point& a, const Point& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Point operator-(const Point& a, const Point& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Point operator*(double k, const Point& a) { return {k * a[0], k * a[1], k * a[2]}; }
double dot(const Point& a, const Point& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Point cross(const Point& a, const Point& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double norm(const Point& a) { return std::sqrt(dot(a, a)); }

Point operator*(const Matrix& m, const Point& v) { return {dot(m[0], v), dot(m[1], v), dot(m[2], v)}; }

// The rotation that turns unit vector a onto unit vector c about a × c (Rodrigues' formula in
// its matrix form I + [v]× + [v]×² / (1 + k)). Never called with opposite vectors: every turn of a
// sweep is below 120°.
Matrix shortestArc(const Point& a, const Point& c) {
  const double k = dot(a, c);
  if (k > 0.999999999999) {
    return Matrix{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  }
  const Point v = cross(a, c);
  const Matrix skew{{{0, -v[2], v[1]}, {v[2], 0, -v[0]}, {-v[1], v[0], 0}}};
  Matrix result{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      double square = 0.0;
      for (int m = 0; m < 3; ++m) square += skew[i][m] * skew[m][j];
      result[i][j] = (i == j ? 1.0 : 0.0) + skew[i][j] + square / (1.0 + k);
    }
  }
  return result;
}

[[noreturn]] void refusePath(const char* reason) { throw GeometryError::invalidParameter("path", reason); }

Point pointOf(const Vector3D& v) { return {v.x.value, v.y.value, v.z.value}; }

// A run's unit direction and length. The difference is scaled down by its largest component
// first, so that runs between far-apart finite points still get a finite direction.
struct Run {
  Point direction;
  double length;
};

Run runBetween(const Point& from, const Point& to) {
  Point d = to - from;
  const double largest = std::max({std::abs(d[0]), std::abs(d[1]), std::abs(d[2])});
  if (!std::isfinite(largest)) {
    // Both ends are finite, so the difference overflowed: rescale before subtracting.
    d = (0.5 * to) - (0.5 * from);
    const double half = std::max({std::abs(d[0]), std::abs(d[1]), std::abs(d[2])});
    const Point unit = (1.0 / half) * d;
    return {(1.0 / norm(unit)) * unit, std::numeric_limits<double>::infinity()};
  }
  if (largest == 0.0) return {{0, 0, 0}, 0.0};
  const Point scaled = (1.0 / largest) * d;
  const double scaledLength = norm(scaled);
  return {(1.0 / scaledLength) * scaled, largest * scaledLength};
}

double reachOf(const Profile2D& profile) {
  double reach = 0.0;
  for (const auto& contour : profile.contours) {
    for (const Point2D& p : contour) reach = std::max(reach, std::hypot(p.x.value, p.y.value));
  }
  return reach;
}

}  // namespace

Ring ring(const Profile2D& profile, const Point& at, const Point& xAxis, const Point& yAxis,
          const std::optional<Stretch>& stretch) {
  Ring result;
  result.reserve(profile.contours.size());
  for (const auto& contour : profile.contours) {
    std::vector<Point> placed;
    placed.reserve(contour.size());
    for (const Point2D& p : contour) {
      Point offset = (p.x.value * xAxis) + (p.y.value * yAxis);
      if (stretch) {
        offset = offset + ((stretch->factor - 1.0) * dot(offset, stretch->direction)) * stretch->direction;
      }
      placed.push_back(at + offset);
    }
    result.push_back(std::move(placed));
  }
  return result;
}

std::vector<Ring> rings(const Profile2D& profile, const std::vector<Vector3D>& path) {
  if (path.size() < 2) refusePath("il faut au moins deux points.");
  for (const Vector3D& v : path) {
    if (!std::isfinite(v.x.value) || !std::isfinite(v.y.value) || !std::isfinite(v.z.value)) {
      refusePath("contient une coordonnée non finie.");
    }
  }
  std::vector<Run> runs;
  runs.reserve(path.size() - 1);
  for (std::size_t k = 0; k + 1 < path.size(); ++k) {
    const Run run = runBetween(pointOf(path[k]), pointOf(path[k + 1]));
    if (!(run.length > 1e-9)) refusePath("deux points consécutifs sont confondus.");
    runs.push_back(run);
  }
  const double reach = reachOf(profile);

  // The stitched mesh counts its vertices and its two wall triangles per ring point in 32 bits;
  // a path too long for that is refused as the stitching would refuse it, before the rings are
  // allocated.
  std::size_t pointsPerRing = 0;
  for (const auto& contour : profile.contours) pointsPerRing += contour.size();
  const auto largest = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
  if (pointsPerRing != 0 && path.size() > largest / (2 * pointsPerRing)) {
    throw GeometryError::invalidParameter("sections", "trop de points pour être construit.");
  }

  const Point& firstRun = runs.front().direction;
  const Point reference = std::abs(firstRun[2]) < 0.999 ? Point{0, 0, 1} : Point{0, 1, 0};
  const Point yRaw = reference - (dot(reference, firstRun) * firstRun);
  Point yAxis = (1.0 / norm(yRaw)) * yRaw;
  Point xAxis = cross(yAxis, firstRun);

  std::vector<Ring> result;
  result.reserve(path.size());
  result.push_back(ring(profile, pointOf(path.front()), xAxis, yAxis, std::nullopt));

  constexpr double maximumBend = 2.0 * std::numbers::pi / 3.0;
  // Paths are usually written with rounded coordinates; a corner meant as exactly 120° must not
  // slip under the limit by a rounding error.
  constexpr double bendSlack = 1e-12;
  for (std::size_t j = 1; j + 1 < path.size(); ++j) {
    const Point& a = runs[j - 1].direction;
    const Point& b = runs[j].direction;
    const double theta = std::acos(std::clamp(dot(a, b), -1.0, 1.0));
    if (!(theta < maximumBend - bendSlack)) refusePath("un coude dépasse 120°.");
    const Point at = pointOf(path[j]);
    if (theta <= 1e-9) {
      result.push_back(ring(profile, at, xAxis, yAxis, std::nullopt));
      continue;
    }
    if (reach * std::tan(theta / 2.0) > std::min(runs[j - 1].length, runs[j].length) / 2.0) {
      refusePath("un coude est trop serré pour la taille du profil.");
    }
    const Point sum = a + b;
    const Point tangent = (1.0 / norm(sum)) * sum;
    const Matrix toTangent = shortestArc(a, tangent);
    const Point difference = b - a;
    const Stretch stretch{(1.0 / norm(difference)) * difference, 1.0 / std::cos(theta / 2.0)};
    result.push_back(ring(profile, at, toTangent * xAxis, toTangent * yAxis, stretch));
    const Matrix turn = shortestArc(a, b);
    xAxis = turn * xAxis;
    yAxis = turn * yAxis;
  }
  result.push_back(ring(profile, pointOf(path.back()), xAxis, yAxis, std::nullopt));
  return result;
}

}  // namespace zelto::sweep
