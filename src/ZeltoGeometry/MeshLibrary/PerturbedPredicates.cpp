#include "ZeltoGeometry/MeshLibrary/PerturbedPredicates.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

namespace zelto::meshlib {

namespace {

// Exact arithmetic on sums of doubles that do not overlap (Shewchuk's expansions), in increasing
// order of magnitude: the sign of the sum is the sign of its largest component. Used only when the
// double evaluation cannot decide a sign.
using PredicateExpansion = std::vector<double>;

// An expansion held in place, for the determinant of six points and its parts: their lengths are
// bounded (a difference of doubles has 2 components, a component of a cross product of differences
// 16, the determinant 192), and the exact fallback of the filters otherwise spends most of its time
// allocating. Only products of exact determinants, whose lengths are not bounded so, use vectors.
class PredicateInPlace {
 public:
  static constexpr std::size_t kCapacity = 192;

  PredicateInPlace() = default;
  PredicateInPlace(std::initializer_list<double> values) {
    for (const double value : values) push_back(value);
  }
  PredicateInPlace(const PredicateInPlace& other) : size_(other.size_) {
    std::copy_n(other.values_.begin(), size_, values_.begin());
  }
  PredicateInPlace& operator=(const PredicateInPlace& other) {
    size_ = other.size_;
    std::copy_n(other.values_.begin(), size_, values_.begin());
    return *this;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  double& operator[](std::size_t i) { return values_[i]; }
  double operator[](std::size_t i) const { return values_[i]; }
  double back() const { return values_[size_ - 1]; }
  const double* begin() const { return values_.data(); }
  const double* end() const { return values_.data() + size_; }
  double* begin() { return values_.data(); }
  double* end() { return values_.data() + size_; }
  void reserve(std::size_t) {}
  void resize(std::size_t size) { size_ = checked(size); }
  void push_back(double value) {
    values_[checked(size_ + 1) - 1] = value;
    ++size_;
  }

 private:
  static std::size_t checked(std::size_t size) {
    if (size > kCapacity) throw std::length_error("exact expansion longer than its bound");
    return size;
  }

  std::array<double, kCapacity> values_;
  std::size_t size_ = 0;
};

void predicateTwoSum(double a, double b, double& sum, double& error) {
  sum = a + b;
  const double bVirtual = sum - a;
  const double aVirtual = sum - bVirtual;
  error = (a - aVirtual) + (b - bVirtual);
}

// e + b, in place: each component is read before its slot or a lower one is written, and the
// buffer is allocated again only when it grows past its capacity (a new expansion per component
// made the exact fallback spend most of its time allocating).
template <typename Expansion>
void predicateGrow(Expansion& e, double b) {
  std::size_t kept = 0;
  double q = b;
  for (std::size_t i = 0; i < e.size(); ++i) {
    double sum = 0.0;
    double error = 0.0;
    predicateTwoSum(q, e[i], sum, error);
    if (error != 0.0) e[kept++] = error;
    q = sum;
  }
  e.resize(kept);
  if (q != 0.0 || e.empty()) e.push_back(q);
}

template <typename Expansion>
Expansion predicateSum(const Expansion& e, const Expansion& f) {
  Expansion result;
  result.reserve(e.size() + f.size());
  result = e;
  for (const double component : f) predicateGrow(result, component);
  return result;
}

template <typename Expansion>
Expansion predicateNegated(Expansion e) {
  for (double& component : e) component = -component;
  return e;
}

template <typename Expansion>
Expansion predicateProduct(const Expansion& e, const Expansion& f) {
  Expansion result;
  result.reserve(2 * e.size() * f.size() + 1);
  result.push_back(0.0);
  for (const double x : e) {
    for (const double y : f) {
      const double product = x * y;
      const double error = std::fma(x, y, -product);
      predicateGrow(result, error);
      predicateGrow(result, product);
    }
  }
  return result;
}

template <typename Expansion>
Expansion predicateDifference(double a, double b) {
  double sum = 0.0;
  double error = 0.0;
  predicateTwoSum(a, -b, sum, error);
  return error == 0.0 ? Expansion{sum} : Expansion{error, sum};
}

template <typename Expansion>
int predicateSign(const Expansion& e) {
  for (std::size_t i = e.size(); i-- > 0;) {
    if (e[i] > 0.0) return 1;
    if (e[i] < 0.0) return -1;
  }
  return 0;
}

int predicateSign(double value) { return (value > 0.0) - (value < 0.0); }

// (u × v)[axis] of exact differences.
template <typename Expansion>
Expansion predicateCross(const std::array<Expansion, 3>& u, const std::array<Expansion, 3>& v, int axis) {
  const int i = (axis + 1) % 3;
  const int j = (axis + 2) % 3;
  return predicateSum(predicateProduct(u[i], v[j]), predicateNegated(predicateProduct(u[j], v[i])));
}

template <typename Expansion>
std::array<Expansion, 3> predicateDifferences(const PerturbedPredicates::Point& to,
                                              const PerturbedPredicates::Point& from) {
  return {predicateDifference<Expansion>(to[0], from[0]), predicateDifference<Expansion>(to[1], from[1]),
          predicateDifference<Expansion>(to[2], from[2])};
}

// The same value with as few components as its bits need (Shewchuk's compression), so that
// products of exact values stay small.
template <typename Expansion>
Expansion predicateCompressed(const Expansion& e) {
  if (e.empty()) return e;
  Expansion g;
  g.resize(e.size());
  std::size_t bottom = e.size() - 1;
  double big = e.back();
  for (std::size_t i = e.size() - 1; i-- > 0;) {
    const double sum = big + e[i];
    const double small = e[i] - (sum - big);
    if (small != 0.0) {
      g[bottom--] = sum;
      big = small;
    } else {
      big = sum;
    }
  }
  g[bottom] = big;
  Expansion h;
  for (std::size_t i = bottom + 1; i < e.size(); ++i) {
    const double sum = g[i] + big;
    const double small = big - (sum - g[i]);
    if (small != 0.0) h.push_back(small);
    big = sum;
  }
  h.push_back(big);
  return h;
}

// (u1 - u0) · ((v1 - v0) × (w1 - w0)), exactly.
template <typename Expansion>
Expansion predicateDeterminant(const std::array<const PerturbedPredicates::Point*, 6>& p) {
  const auto u = predicateDifferences<Expansion>(*p[1], *p[0]);
  const auto v = predicateDifferences<Expansion>(*p[3], *p[2]);
  const auto w = predicateDifferences<Expansion>(*p[5], *p[4]);
  Expansion sum{0.0};
  for (int axis = 0; axis < 3; ++axis) sum = predicateSum(sum, predicateProduct(u[axis], predicateCross(v, w, axis)));
  return predicateCompressed(sum);
}

// The determinant of six points (see predicateDeterminant) as an expansion on the heap, for products
// whose lengths are not bounded: it is computed in place, where its parts allocate nothing.
PredicateExpansion predicateDeterminantOnHeap(const std::array<const PerturbedPredicates::Point*, 6>& p) {
  const PredicateInPlace determinant = predicateDeterminant<PredicateInPlace>(p);
  return {determinant.begin(), determinant.end()};
}

// Whether the three differences all have a zero coordinate along one axis: the determinant is
// then zero exactly. A difference of two doubles is zero only where they are equal, so this holds
// for points on one axis plane, the commonest case the estimate cannot decide.
bool predicateColumnVanishes(const std::array<const PerturbedPredicates::Point*, 6>& p) {
  for (int axis = 0; axis < 3; ++axis) {
    bool zero = true;
    for (int row = 0; row < 3 && zero; ++row) zero = (*p[2 * row + 1])[axis] - (*p[2 * row])[axis] == 0.0;
    if (zero) return true;
  }
  return false;
}

// The three differences, each coordinate as its exact sum of two doubles: the rounded difference,
// then its error.
using PredicateRows = std::array<std::array<double, 6>, 3>;

PredicateRows predicateRows(const std::array<const PerturbedPredicates::Point*, 6>& p) {
  PredicateRows rows{};
  for (int row = 0; row < 3; ++row) {
    for (int axis = 0; axis < 3; ++axis) {
      predicateTwoSum((*p[2 * row + 1])[axis], -(*p[2 * row])[axis], rows[row][2 * axis], rows[row][2 * axis + 1]);
    }
  }
  return rows;
}

// Whether two of the three differences are equal or opposite, exactly: the determinant is then
// zero. Orientations of a point with the corners of a face it shares, and of parallel sides as long
// as each other, ask this often, and the double evaluation of such a determinant leaves rounding
// noise for the exact path to clear.
bool predicateRowsRepeat(const PredicateRows& rows) {
  for (int r = 0; r < 3; ++r) {
    for (int t = r + 1; t < 3; ++t) {
      bool equal = true;
      bool opposite = true;
      for (int k = 0; k < 6; ++k) {
        equal = equal && rows[r][k] == rows[t][k];
        opposite = opposite && rows[r][k] == -rows[t][k];
      }
      if (equal || opposite) return true;
    }
  }
  return false;
}

// The sign of the determinant where each difference is a double itself, exactly, or nothing where
// one is not. Nearly every determinant the estimate leaves undecided is such (nearby points differ
// by doubles): it is then the sum of six products of three doubles, each of which two exact
// products split into four doubles, and their sum is grown into one expansion. The general
// expansions of differences and cross products cost several times as much.
std::optional<int> predicateSignOfDoubleRows(const PredicateRows& exact) {
  std::array<PerturbedPredicates::Point, 3> rows{};
  for (int row = 0; row < 3; ++row) {
    for (int axis = 0; axis < 3; ++axis) {
      if (exact[row][2 * axis + 1] != 0.0) return std::nullopt;
      rows[row][axis] = exact[row][2 * axis];
    }
  }
  PredicateInPlace sum{0.0};
  const auto add = [&sum](double a, double b, double c) {
    const double bc = b * c;
    for (const double part : {bc, std::fma(b, c, -bc)}) {
      const double product = a * part;
      const double error = std::fma(a, part, -product);
      if (error != 0.0) predicateGrow(sum, error);
      if (product != 0.0) predicateGrow(sum, product);
    }
  };
  const auto& [u, v, w] = rows;
  for (int axis = 0; axis < 3; ++axis) {
    const int i = (axis + 1) % 3;
    const int j = (axis + 2) % 3;
    add(u[axis], v[i], w[j]);
    add(-u[axis], v[j], w[i]);
  }
  return predicateSign(sum);
}

}  // namespace

int PerturbedPredicates::determinantExactly(const Point& u0, const Point& u1, const Point& v0, const Point& v1,
                                            const Point& w0, const Point& w1, const Estimate& estimate) {
  const std::array<const Point*, 6> p{&u0, &u1, &v0, &v1, &w0, &w1};
  if (estimate.error == 0.0 || predicateColumnVanishes(p)) return 0;
  const PredicateRows rows = predicateRows(p);
  if (predicateRowsRepeat(rows)) return 0;
  if (const std::optional<int> sign = predicateSignOfDoubleRows(rows)) return *sign;
  return predicateSign(predicateDeterminant<PredicateInPlace>(p));
}

int PerturbedPredicates::crossComponentExactly(const Point& u0, const Point& u1, const Point& v0, const Point& v1,
                                               int axis) {
  return predicateSign(predicateCross(predicateDifferences<PredicateInPlace>(u1, u0),
                                      predicateDifferences<PredicateInPlace>(v1, v0), axis));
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
  return sideOfPlaneFromIt(a, b, c, pointMoves, motion);
}

int PerturbedPredicates::sideOfPlaneFromIt(const Point& a, const Point& b, const Point& c, bool pointMoves,
                                           const Motion& motion) {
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

int PerturbedPredicates::compareAlongLine(const Point& p, const Point& q, const std::array<Point, 3>& first,
                                          const std::array<Point, 3>& second) {
  // With s(x) the side of x of a plane, t = s(p) / (s(p) - s(q)); so t(first) - t(second) has the
  // sign of s2(p) s1(q) - s1(p) s2(q), times that of both denominators.
  const auto sides = [&](const std::array<Point, 3>& t, const Point& x) {
    return std::array<const Point*, 6>{&t[0], &t[1], &t[0], &t[2], &t[0], &x};
  };
  const std::array<std::array<const Point*, 6>, 4> terms{sides(first, p), sides(first, q), sides(second, p),
                                                         sides(second, q)};
  std::array<Estimate, 4> e{};
  for (int i = 0; i < 4; ++i) {
    const auto& t = terms[i];
    e[i] = determinantEstimate(*t[0], *t[1], *t[2], *t[3], *t[4], *t[5]);
  }
  const auto productBound = [](const Estimate& x, const Estimate& y) {
    return std::abs(x.value) * y.error + std::abs(y.value) * x.error + x.error * y.error;
  };
  const double value = e[2].value * e[1].value - e[0].value * e[3].value;
  const double error = productBound(e[2], e[1]) + productBound(e[0], e[3]) +
                       4 * std::numeric_limits<double>::epsilon() *
                           (std::abs(e[2].value * e[1].value) + std::abs(e[0].value * e[3].value));
  const double firstSpan = e[0].value - e[1].value;
  const double secondSpan = e[2].value - e[3].value;
  const auto certain = [](double x, double bound) { return std::isfinite(bound) && std::abs(x) > 2 * bound; };
  if (certain(value, error) && certain(firstSpan, e[0].error + e[1].error) &&
      certain(secondSpan, e[2].error + e[3].error)) {
    return predicateSign(value) * predicateSign(firstSpan) * predicateSign(secondSpan);
  }
  std::array<PredicateExpansion, 4> exact;
  for (int i = 0; i < 4; ++i) exact[i] = predicateDeterminantOnHeap(terms[i]);
  const int numerator = predicateSign(
      predicateSum(predicateProduct(exact[2], exact[1]), predicateNegated(predicateProduct(exact[0], exact[3]))));
  const int spans = predicateSign(predicateSum(exact[0], predicateNegated(exact[1]))) *
                    predicateSign(predicateSum(exact[2], predicateNegated(exact[3])));
  return numerator * spans;
}

int PerturbedPredicates::compareAlongLine(const Point& p, const Point& q, const std::array<Point, 3>& first,
                                          const std::array<Point, 3>& second, bool lineMoves, const Motion& firstMotion,
                                          const Motion& secondMotion) {
  const int unmoved = compareAlongLine(p, q, first, second);
  if (unmoved != 0) return unmoved;
  // With N the normal of a plane through f0, s(x) = N · (x - f0) and D = s(q) - s(p), a plane moved
  // by g ε (x - c) + δ meets the line at t + (-g ε s(c) + N · δ) / D; the line moved the same way
  // meets the plane at t + (g ε (t + s(c) / D) - N · δ / D) / (1 + g ε). At a tie only the terms
  // in s(c) and N · δ differ.
  const auto side = [](const std::array<Point, 3>& f, const Point& x) {
    return predicateDeterminantOnHeap({&f[0], &f[1], &f[0], &f[2], &f[0], &x});
  };
  const PredicateExpansion firstSpan = predicateSum(side(first, q), predicateNegated(side(first, p)));
  const PredicateExpansion secondSpan = predicateSum(side(second, q), predicateNegated(side(second, p)));
  const int spans = predicateSign(firstSpan) * predicateSign(secondSpan);
  if (spans == 0) return 0;
  // The sign of x / firstSpan - y / secondSpan.
  const auto ratioOrder = [&](const PredicateExpansion& x, const PredicateExpansion& y) {
    return spans * predicateSign(
                       predicateSum(predicateProduct(x, secondSpan), predicateNegated(predicateProduct(y, firstSpan))));
  };
  const int way = lineMoves ? -1 : 1;
  const int growth = firstMotion.growth;
  if (growth != 0) {
    const Point& secondCentre = lineMoves ? firstMotion.centre : secondMotion.centre;
    const int order = ratioOrder(side(first, firstMotion.centre), side(second, secondCentre));
    if (order != 0) return -way * growth * order;
  }
  const auto normal = [](const std::array<Point, 3>& f, int axis) {
    const PredicateInPlace component = predicateCross(predicateDifferences<PredicateInPlace>(f[1], f[0]),
                                                      predicateDifferences<PredicateInPlace>(f[2], f[0]), axis);
    return PredicateExpansion(component.begin(), component.end());
  };
  for (int axis = 0; axis < 3; ++axis) {
    const int order = ratioOrder(normal(first, axis), normal(second, axis));
    if (order != 0) return way * order;
  }
  return 0;
}

}  // namespace zelto::meshlib
