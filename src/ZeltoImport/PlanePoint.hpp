#pragma once

#include <cmath>
#include <cstddef>
#include <functional>

#include "ZeltoFoundation/Hashing.hpp"

namespace zelto {

// A plain pair of coordinates as imported outlines use them: file units before a transform,
// millimetres after. Unlike Point2D it carries no unit and offers vector arithmetic.
struct PlanePoint {
  double x = 0.0;
  double y = 0.0;

  friend constexpr PlanePoint operator+(PlanePoint a, PlanePoint b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr PlanePoint operator-(PlanePoint a, PlanePoint b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr PlanePoint operator*(PlanePoint p, double k) { return {p.x * k, p.y * k}; }
  friend constexpr PlanePoint operator*(double k, PlanePoint p) { return {p.x * k, p.y * k}; }
  friend constexpr bool operator==(PlanePoint a, PlanePoint b) { return a.x == b.x && a.y == b.y; }

  // Euclidean length sqrt(x² + y²); overflows to infinity for coordinates beyond about 1e154.
  double length() const { return std::sqrt(x * x + y * y); }
  bool isFinite() const { return std::isfinite(x) && std::isfinite(y); }
};

inline std::size_t hashValue(PlanePoint p) { return hashCombine(hashDouble(p.x), hashDouble(p.y)); }

}  // namespace zelto

template <>
struct std::hash<zelto::PlanePoint> {
  std::size_t operator()(zelto::PlanePoint p) const noexcept { return zelto::hashValue(p); }
};
