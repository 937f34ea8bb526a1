#pragma once

// Orientation signs on double coordinates, exact whatever the inputs, and the same signs for one of
// two meshes moved by an infinitely small step. With that step every contact that is exact in the
// input (a vertex on a face, two faces in one plane, edges that meet) is decided one way, always the
// same way, so the Boolean core never needs a special case for it.
//
// The step is a translation δ = (ε, ε², ε³), or, where the Boolean asks for it, a growth first:
// the mesh scaled about a centre by 1 ± ε, then translated by δ = (ε², ε³, ε⁴). For a mesh that
// every face plane shows its outside to from the centre, growing moves the whole surface outward:
// faces a union shares merge, a cutter flush with a face cuts through, and shrinking makes the
// faces an intersection shares bound the common part.

#include <array>
#include <cmath>

namespace zelto::meshlib {

class PerturbedPredicates {
 public:
  using Point = std::array<double, 3>;

  // How the moved mesh moves: `growth` +1 grows it, -1 shrinks it (both about `centre`), 0 only
  // translates it.
  struct Motion {
    int growth = 0;
    Point centre{};
  };

  // The sign of ((b - a) × (c - a)) · (d - a): positive when d lies on the side the normal of the
  // triangle a, b, c (counter-clockwise seen from outside) points to.
  static int orient(const Point& a, const Point& b, const Point& c, const Point& d) {
    return determinant(a, b, a, c, a, d);
  }

  // The plane of a triangle a, b, c, for the sides of many points to it: `side(d)` is orient(a, b, c, d)
  // with the triangle's part of the estimate made once. The estimate of (b - a) × (c - a) · (d - a)
  // has the same bound as that of orient, which multiplies out the same products in another order.
  class Plane {
   public:
    Plane(const Point& a, const Point& b, const Point& c) : a_(a), b_(b), c_(c) {
      const Point u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
      const Point v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
      for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const int k = (i + 2) % 3;
        normal_[i] = u[j] * v[k] - u[k] * v[j];
        magnitude_[i] = std::abs(u[j] * v[k]) + std::abs(u[k] * v[j]);
      }
    }

    int side(const Point& d) const {
      const Point w{d[0] - a_[0], d[1] - a_[1], d[2] - a_[2]};
      const double value = normal_[0] * w[0] + normal_[1] * w[1] + normal_[2] * w[2];
      const double permanent =
          magnitude_[0] * std::abs(w[0]) + magnitude_[1] * std::abs(w[1]) + magnitude_[2] * std::abs(w[2]);
      if (std::abs(value) > kErrorShare * permanent && permanent > kTiny) return (value > 0.0) - (value < 0.0);
      return orient(a_, b_, c_, d);
    }

   private:
    Point a_, b_, c_;
    Point normal_{};
    Point magnitude_{};
  };

  // The sign of (u1 - u0) · ((v1 - v0) × (w1 - w0)). The Boolean core and the checks ask it millions
  // of times, and doubles almost always tell: that estimate is inline, the rest is not.
  static int determinant(const Point& u0, const Point& u1, const Point& v0, const Point& v1, const Point& w0,
                         const Point& w1) {
    const Estimate estimate = determinantEstimate(u0, u1, v0, v1, w0, w1);
    if (std::abs(estimate.value) > estimate.error) return (estimate.value > 0.0) - (estimate.value < 0.0);
    return determinantExactly(u0, u1, v0, v1, w0, w1, estimate);
  }

  // The sign of component `axis` of (u1 - u0) × (v1 - v0). Callers ask it in their inner loops,
  // and doubles almost always tell: that estimate is inline, the exact sum is not.
  static int crossComponent(const Point& u0, const Point& u1, const Point& v0, const Point& v1, int axis) {
    const int i = (axis + 1) % 3;
    const int j = (axis + 2) % 3;
    const double ui = u1[i] - u0[i], uj = u1[j] - u0[j];
    const double vi = v1[i] - v0[i], vj = v1[j] - v0[j];
    const double value = ui * vj - uj * vi;
    const double permanent = std::abs(ui * vj) + std::abs(uj * vi);
    if (std::abs(value) > kErrorShare * permanent && permanent > kTiny) return (value > 0.0) - (value < 0.0);
    if (permanent == 0.0) return 0;
    return crossComponentExactly(u0, u1, v0, v1, axis);
  }

  // Whether a, b and c lie exactly on one line: every component of (b - a) × (c - a) is zero.
  static bool onOneLine(const Point& a, const Point& b, const Point& c) {
    for (int axis = 0; axis < 3; ++axis) {
      if (crossComponent(a, b, a, c, axis) != 0) return false;
    }
    return true;
  }

  // The side of d of the plane through a, b, c, with d moved by δ (`pointMoves`) or else the plane
  // moved by δ. Zero only when a, b and c lie on one line. `touching`, when given, is set where the
  // unmoved inputs meet exactly and only δ decided.
  static int sideOfPlane(const Point& a, const Point& b, const Point& c, const Point& d, bool pointMoves,
                         bool* touching = nullptr);
  static int sideOfPlane(const Point& a, const Point& b, const Point& c, const Point& d, bool pointMoves,
                         const Motion& motion, bool* touching = nullptr);
  // The same for a point known to lie in the plane (`orient(a, b, c, d)` is 0), so that a caller
  // trying several motions on one contact pays for its exact orientation once.
  static int sideOfPlaneFromIt(const Point& a, const Point& b, const Point& c, bool pointMoves, const Motion& motion);

  // The sign of orient(p, q, r + δ, s + δ): on which side the moved line r s passes the line p q.
  // Zero only when the two lines are parallel and meet or r = s.
  static int orientMovedEdge(const Point& p, const Point& q, const Point& r, const Point& s, bool* touching = nullptr);
  static int orientMovedEdge(const Point& p, const Point& q, const Point& r, const Point& s, const Motion& motion,
                             bool* touching = nullptr);

  // The order along the line from p to q of the points where it meets the planes of the triangles
  // `first` and `second`, unmoved: the sign of t(first) - t(second), t growing from p to q. Zero
  // when both planes meet the line at one point or either plane holds the line's direction.
  static int compareAlongLine(const Point& p, const Point& q, const std::array<Point, 3>& first,
                              const std::array<Point, 3>& second);

  // The same order with the moved mesh moved: the line (`lineMoves`, about the first motion's
  // centre) or else both planes, each about its own motion's centre. Where the unmoved planes meet
  // the line at one point, the growth then the translation tell the two apart, as they do in
  // `sideOfPlane`. Zero only when they cannot: one plane twice, or a plane holding the line's direction.
  static int compareAlongLine(const Point& p, const Point& q, const std::array<Point, 3>& first,
                              const std::array<Point, 3>& second, bool lineMoves, const Motion& firstMotion,
                              const Motion& secondMotion);

 private:
  // Above this share of the sum of the magnitudes of its terms, a double result has the sign of the
  // exact one (the bound of Shewchuk's filters, rounded up); below `kTiny` the products may have
  // lost bits to underflow.
  static constexpr double kErrorShare = 1e-15;
  static constexpr double kTiny = 1e-250;

  static int crossComponentExactly(const Point& u0, const Point& u1, const Point& v0, const Point& v1, int axis);

  // The double value of a determinant and a bound on its error: infinite where the products may
  // have lost bits to underflow, zero where every product is zero.
  struct Estimate {
    double value;
    double error;
  };
  static Estimate determinantEstimate(const Point& u0, const Point& u1, const Point& v0, const Point& v1,
                                      const Point& w0, const Point& w1) {
    const Point u{u1[0] - u0[0], u1[1] - u0[1], u1[2] - u0[2]};
    const Point v{v1[0] - v0[0], v1[1] - v0[1], v1[2] - v0[2]};
    const Point w{w1[0] - w0[0], w1[1] - w0[1], w1[2] - w0[2]};
    const double value =
        u[0] * (v[1] * w[2] - v[2] * w[1]) + u[1] * (v[2] * w[0] - v[0] * w[2]) + u[2] * (v[0] * w[1] - v[1] * w[0]);
    const double permanent = std::abs(u[0]) * (std::abs(v[1] * w[2]) + std::abs(v[2] * w[1])) +
                             std::abs(u[1]) * (std::abs(v[2] * w[0]) + std::abs(v[0] * w[2])) +
                             std::abs(u[2]) * (std::abs(v[0] * w[1]) + std::abs(v[1] * w[0]));
    if (permanent == 0.0) return {value, 0.0};
    return {value, permanent > kTiny ? kErrorShare * permanent : HUGE_VAL};
  }
  static int determinantExactly(const Point& u0, const Point& u1, const Point& v0, const Point& v1, const Point& w0,
                                const Point& w1, const Estimate& estimate);
};

}  // namespace zelto::meshlib
