#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <variant>

#include "ZeltoImport/Affine.hpp"
#include "ZeltoImport/PlanePoint.hpp"

namespace zelto {

// One piece of an imported outline. Lines and curves hold final millimetre coordinates; an arc is
// a piece of an ellipse in its own coordinates, carried to millimetres by its transform.
struct SegmentLine {
  PlanePoint start;
  PlanePoint end;
  friend bool operator==(const SegmentLine&, const SegmentLine&) = default;
};

struct SegmentQuadratic {
  PlanePoint start;
  PlanePoint control;
  PlanePoint end;
  friend bool operator==(const SegmentQuadratic&, const SegmentQuadratic&) = default;
};

struct SegmentCubic {
  PlanePoint start;
  PlanePoint control1;
  PlanePoint control2;
  PlanePoint end;
  friend bool operator==(const SegmentCubic&, const SegmentCubic&) = default;
};

// The local point at angle θ is center + R(rotation)·(radii.x·cos θ, radii.y·sin θ); the arc runs
// from θ = start to start + sweep (radians, positive towards increasing angles).
struct SegmentArc {
  PlanePoint center;
  PlanePoint radii;
  double rotation = 0.0;
  double start = 0.0;
  double sweep = 0.0;
  Affine transform;
  friend bool operator==(const SegmentArc&, const SegmentArc&) = default;
};

// The alternatives' order is the case order (line, quadratic, cubic, arc) that hashing feeds first.
struct Segment : std::variant<SegmentLine, SegmentQuadratic, SegmentCubic, SegmentArc> {
  using variant::variant;

  // Most chords any segment is cut into.
  static constexpr std::int64_t maximumPieceCount = 1000000;

  // True when every number of the payload is finite.
  bool isFinite() const;
  // The point at parameter t in [0, 1]; a line gives its ends exactly at 0 and 1.
  PlanePoint point(double at) const;
  // How many straight chords replace the segment so that none strays farther than `tolerance`
  // (positive, mm) from it: 1 for a line, otherwise 1 to maximumPieceCount. Meant for finite
  // segments; any other still gets a count in that range.
  std::int64_t pieceCount(double tolerance) const;

  const variant& cases() const { return *this; }
};

std::size_t hashValue(const Segment& segment);

}  // namespace zelto

template <>
struct std::hash<zelto::Segment> {
  std::size_t operator()(const zelto::Segment& segment) const noexcept { return zelto::hashValue(segment); }
};
