#pragma once

#include <cstddef>
#include <functional>

#include "ZeltoImport/PlanePoint.hpp"

namespace zelto {

// The 2-D affine transform of SVG: (x, y) goes to (a·x + c·y + e, b·x + d·y + f), the matrix with
// rows (a c e), (b d f), (0 0 1).
struct Affine {
  double a = 1.0;
  double b = 0.0;
  double c = 0.0;
  double d = 1.0;
  double e = 0.0;
  double f = 0.0;

  static constexpr Affine identity() { return {}; }

  // Applies `other` first, then this transform (the matrix product this × other).
  Affine multiplied(const Affine& other) const;
  PlanePoint apply(PlanePoint p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  bool isFinite() const;

  friend bool operator==(const Affine&, const Affine&) = default;
};

std::size_t hashValue(const Affine& transform);

}  // namespace zelto

template <>
struct std::hash<zelto::Affine> {
  std::size_t operator()(const zelto::Affine& transform) const noexcept { return zelto::hashValue(transform); }
};
