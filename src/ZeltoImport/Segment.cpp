#include "ZeltoImport/Segment.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ZeltoFoundation/Hashing.hpp"
#include "ZeltoFoundation/Overloaded.hpp"

namespace zelto {

namespace {

bool finite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

PlanePoint arcPoint(const SegmentArc& arc, double t) {
  const double theta = arc.start + t * arc.sweep;
  const double x = arc.radii.x * std::cos(theta);
  const double y = arc.radii.y * std::sin(theta);
  const double cr = std::cos(arc.rotation);
  const double sr = std::sin(arc.rotation);
  return arc.transform.apply(arc.center + PlanePoint{cr * x - sr * y, sr * x + cr * y});
}

// The count for a chord factor f, bounded so that it always fits an integer.
std::int64_t countFor(double f) {
  if (!std::isfinite(f)) {
    return Segment::maximumPieceCount;
  }
  const double bounded = std::ceil(std::min(f, static_cast<double>(Segment::maximumPieceCount)));
  return bounded >= 1.0 ? static_cast<std::int64_t>(bounded) : 1;
}

std::int64_t arcPieceCount(const SegmentArc& arc, double tolerance) {
  const Affine& m = arc.transform;
  const double f2 = m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d;
  const double det = m.a * m.d - m.b * m.c;
  // The largest singular value of the transform: the most it stretches any direction.
  const double stretch = std::sqrt((f2 + std::sqrt(std::max(0.0, f2 * f2 - 4.0 * det * det))) / 2.0);
  const double radius = std::max(arc.radii.x, arc.radii.y) * stretch;
  const double quarters = std::abs(arc.sweep) / (std::numbers::pi / 2.0);
  if (!(tolerance < radius)) {
    // A NaN radius also lands here (comparison false), which still yields a bounded count.
    return std::max<std::int64_t>(1, countFor(quarters));
  }
  const double bySagitta = std::abs(arc.sweep) / (2.0 * std::acos(1.0 - tolerance / radius));
  // Written so that a NaN from the sagitta bound is kept and counted as the maximum.
  return countFor(quarters > bySagitta ? quarters : bySagitta);
}

}  // namespace

bool Segment::isFinite() const {
  return std::visit(
      Overloaded{
          [](const SegmentLine& s) { return s.start.isFinite() && s.end.isFinite(); },
          [](const SegmentQuadratic& s) { return s.start.isFinite() && s.control.isFinite() && s.end.isFinite(); },
          [](const SegmentCubic& s) {
            return s.start.isFinite() && s.control1.isFinite() && s.control2.isFinite() && s.end.isFinite();
          },
          [](const SegmentArc& s) {
            return s.center.isFinite() && s.radii.isFinite() && finite({s.rotation, s.start, s.sweep}) &&
                   s.transform.isFinite();
          },
      },
      cases());
}

PlanePoint Segment::point(double t) const {
  return std::visit(Overloaded{
                        [t](const SegmentLine& s) {
                          if (t == 0.0) return s.start;
                          if (t == 1.0) return s.end;
                          return s.start + (s.end - s.start) * t;
                        },
                        [t](const SegmentQuadratic& s) {
                          const double u = 1.0 - t;
                          return u * u * s.start + 2.0 * t * u * s.control + t * t * s.end;
                        },
                        [t](const SegmentCubic& s) {
                          const double u = 1.0 - t;
                          return u * u * u * s.start + 3.0 * t * u * u * s.control1 + 3.0 * t * t * u * s.control2 +
                                 t * t * t * s.end;
                        },
                        [t](const SegmentArc& s) { return arcPoint(s, t); },
                    },
                    cases());
}

std::int64_t Segment::pieceCount(double tolerance) const {
  return std::visit(Overloaded{
                        [](const SegmentLine&) -> std::int64_t { return 1; },
                        [tolerance](const SegmentQuadratic& s) {
                          const double bend = (s.start - 2.0 * s.control + s.end).length();
                          return countFor(std::sqrt(bend * 0.25 / tolerance));
                        },
                        [tolerance](const SegmentCubic& s) {
                          const double bend = std::max((s.start - 2.0 * s.control1 + s.control2).length(),
                                                       (s.control1 - 2.0 * s.control2 + s.end).length());
                          return countFor(std::sqrt(bend * 0.75 / tolerance));
                        },
                        [tolerance](const SegmentArc& s) { return arcPieceCount(s, tolerance); },
                    },
                    cases());
}

std::size_t hashValue(const Segment& segment) {
  std::size_t seed = segment.index();
  const auto mix = [&seed](PlanePoint p) { seed = hashCombine(seed, hashValue(p)); };
  std::visit(Overloaded{
                 [&](const SegmentLine& s) { mix(s.start), mix(s.end); },
                 [&](const SegmentQuadratic& s) { mix(s.start), mix(s.control), mix(s.end); },
                 [&](const SegmentCubic& s) { mix(s.start), mix(s.control1), mix(s.control2), mix(s.end); },
                 [&](const SegmentArc& s) {
                   mix(s.center);
                   mix(s.radii);
                   for (double v : {s.rotation, s.start, s.sweep}) seed = hashCombine(seed, hashDouble(v));
                   seed = hashCombine(seed, hashValue(s.transform));
                 },
             },
             segment.cases());
  return seed;
}

}  // namespace zelto
