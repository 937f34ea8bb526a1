#include "ZeltoGeometry/MeshLibrary/PerturbedPredicates.hpp"

#include <cmath>
#include <vector>

namespace zelto::meshlib {

namespace {

// Exact arithmetic on sums of doubles that do not overlap (Shewchuk's expansions), in increasing
// order of magnitude: the sign of the sum is the sign of its largest component. Used only when the
// double evaluation cannot decide a sign.
using PredicateExpansion = std::vector<double>;

void predicateTwoSum(double a, double b, double& sum, double& error) {
  sum = a + b;
  const double bVirtual = sum - a;
  const double aVirtual = sum - bVirtual;
  error = (a - aVirtual) + (b - bVirtual);
}

PredicateExpansion predicateGrow(const PredicateExpansion& e, double b) {
  PredicateExpansion result;
  result.reserve(e.size() + 1);
  double q = b;
  for (const double component : e) {
    double sum = 0.0;
    double error = 0.0;
    predicateTwoSum(q, component, sum, error);
    if (error != 0.0) result.push_back(error);
    q = sum;
  }
  if (q != 0.0 || result.empty()) result.push_back(q);
  return result;
}

PredicateExpansion predicateSum(const PredicateExpansion& e, const PredicateExpansion& f) {
  PredicateExpansion result = e;
  for (const double component : f) result = predicateGrow(result, component);
  return result;
}

PredicateExpansion predicateNegated(PredicateExpansion e) {
  for (double& component : e) component = -component;
  return e;
}

PredicateExpansion predicateProduct(const PredicateExpansion& e, const PredicateExpansion& f) {
  PredicateExpansion result{0.0};
  for (const double x : e) {
    for (const double y : f) {
      const double product = x * y;
      const double error = std::fma(x, y, -product);
      result = predicateGrow(result, error);
      result = predicateGrow(result, product);
    }
  }
  return result;
}

PredicateExpansion predicateDifference(double a, double b) {
  double sum = 0.0;
  double error = 0.0;
  predicateTwoSum(a, -b, sum, error);
  return error == 0.0 ? PredicateExpansion{sum} : PredicateExpansion{error, sum};
}

int predicateSign(const PredicateExpansion& e) {
  for (auto it = e.rbegin(); it != e.rend(); ++it) {
    if (*it > 0.0) return 1;
    if (*it < 0.0) return -1;
  }
  return 0;
}

int predicateSign(double value) { return (value > 0.0) - (value < 0.0); }

// (u × v)[axis] of exact differences.
PredicateExpansion predicateCross(const std::array<PredicateExpansion, 3>& u,
                                  const std::array<PredicateExpansion, 3>& v, int axis) {
  const int i = (axis + 1) % 3;
  const int j = (axis + 2) % 3;
  return predicateSum(predicateProduct(u[i], v[j]), predicateNegated(predicateProduct(u[j], v[i])));
}

std::array<PredicateExpansion, 3> predicateDifferences(const PerturbedPredicates::Point& to,
                                                       const PerturbedPredicates::Point& from) {
  return {predicateDifference(to[0], from[0]), predicateDifference(to[1], from[1]),
          predicateDifference(to[2], from[2])};
}

// Above this share of the sum of the magnitudes of its terms, a double result has the sign of the
// exact one (the bound of Shewchuk's filters, rounded up).
constexpr double kPredicateErrorShare = 1e-15;
// Below this the products may have lost bits to underflow: decide exactly.
constexpr double kPredicateTiny = 1e-250;

}  // namespace

int PerturbedPredicates::orient(const Point& a, const Point& b, const Point& c, const Point& d) {
  return determinant(a, b, a, c, a, d);
}

int PerturbedPredicates::determinant(const Point& u0, const Point& u1, const Point& v0, const Point& v1,
                                     const Point& w0, const Point& w1) {
  const double ux = u1[0] - u0[0], uy = u1[1] - u0[1], uz = u1[2] - u0[2];
  const double vx = v1[0] - v0[0], vy = v1[1] - v0[1], vz = v1[2] - v0[2];
  const double wx = w1[0] - w0[0], wy = w1[1] - w0[1], wz = w1[2] - w0[2];
  const double det = ux * (vy * wz - vz * wy) + uy * (vz * wx - vx * wz) + uz * (vx * wy - vy * wx);
  const double permanent = std::abs(ux) * (std::abs(vy * wz) + std::abs(vz * wy)) +
                           std::abs(uy) * (std::abs(vz * wx) + std::abs(vx * wz)) +
                           std::abs(uz) * (std::abs(vx * wy) + std::abs(vy * wx));
  if (std::abs(det) > kPredicateErrorShare * permanent && permanent > kPredicateTiny) return predicateSign(det);
  if (permanent == 0.0) return 0;
  const auto u = predicateDifferences(u1, u0);
  const auto v = predicateDifferences(v1, v0);
  const auto w = predicateDifferences(w1, w0);
  PredicateExpansion sum{0.0};
  for (int axis = 0; axis < 3; ++axis) sum = predicateSum(sum, predicateProduct(u[axis], predicateCross(v, w, axis)));
  return predicateSign(sum);
}

int PerturbedPredicates::crossComponent(const Point& u0, const Point& u1, const Point& v0, const Point& v1, int axis) {
  const int i = (axis + 1) % 3;
  const int j = (axis + 2) % 3;
  const double ui = u1[i] - u0[i], uj = u1[j] - u0[j];
  const double vi = v1[i] - v0[i], vj = v1[j] - v0[j];
  const double value = ui * vj - uj * vi;
  const double permanent = std::abs(ui * vj) + std::abs(uj * vi);
  if (std::abs(value) > kPredicateErrorShare * permanent && permanent > kPredicateTiny) return predicateSign(value);
  if (permanent == 0.0) return 0;
  return predicateSign(predicateCross(predicateDifferences(u1, u0), predicateDifferences(v1, v0), axis));
}

int PerturbedPredicates::sideOfPlane(const Point& a, const Point& b, const Point& c, const Point& d, bool pointMoves,
                                     bool* touching) {
  return sideOfPlane(a, b, c, d, pointMoves, Motion{}, touching);
}

int PerturbedPredicates::sideOfPlane(const Point& a, const Point& b, const Point& c, const Point& d, bool pointMoves,
                                     const Motion& motion, bool* touching) {
  const int base = orient(a, b, c, d);
  if (base != 0) return base;
  if (touching != nullptr) *touching = true;
  // With N = (b - a) × (c - a), d moved by g ε (d - centre) + δ lies on the side of
  // N · (g ε (d - centre) + δ), and N · (d - centre) = -orient(a, b, c, centre) as d is in the plane.
  // Scaling the plane instead is scaling d the other way, to first order.
  if (motion.growth != 0) {
    const int scaled = orient(a, b, c, motion.centre);
    if (scaled != 0) return pointMoves ? -motion.growth * scaled : motion.growth * scaled;
  }
  // Then the first non-zero component of N decides: δ's components shrink each by a factor ε.
  // Moving the plane by δ is moving d by -δ.
  for (int axis = 0; axis < 3; ++axis) {
    const int s = crossComponent(a, b, a, c, axis);
    if (s != 0) return pointMoves ? s : -s;
  }
  return 0;
}

int PerturbedPredicates::orientMovedEdge(const Point& p, const Point& q, const Point& r, const Point& s,
                                         bool* touching) {
  return orientMovedEdge(p, q, r, s, Motion{}, touching);
}

int PerturbedPredicates::orientMovedEdge(const Point& p, const Point& q, const Point& r, const Point& s,
                                         const Motion& motion, bool* touching) {
  const int base = orient(p, q, r, s);
  if (base != 0) return base;
  if (touching != nullptr) *touching = true;
  // With r and s moved by w = g ε (x - centre) + δ, the value is exactly (1 + g ε) w' · G, where
  // G = (s - r) × (q - p) and w' = g ε (p - centre) + δ: a motion common to both ends, as the
  // scaling keeps the line's direction.
  if (motion.growth != 0) {
    const int scaled = determinant(motion.centre, p, r, s, p, q);
    if (scaled != 0) return motion.growth * scaled;
  }
  for (int axis = 0; axis < 3; ++axis) {
    const int sign = crossComponent(r, s, p, q, axis);
    if (sign != 0) return sign;
  }
  return 0;
}

}  // namespace zelto::meshlib
