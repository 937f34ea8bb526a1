#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>

#include "ZeltoFoundation/Hashing.hpp"
#include "ZeltoGeometry/Units.hpp"

namespace zelto {

// A point in a profile's XY plane. JSON: {"x": n, "y": n}.
struct Point2D {
  Millimeters x;
  Millimeters y;

  friend constexpr bool operator==(const Point2D& a, const Point2D& b) { return a.x == b.x && a.y == b.y; }
  friend constexpr bool operator!=(const Point2D& a, const Point2D& b) { return !(a == b); }
};

void to_json(nlohmann::json& json, const Point2D& point);
void from_json(const nlohmann::json& json, Point2D& point);

}  // namespace zelto

template <>
struct std::hash<zelto::Point2D> {
  std::size_t operator()(const zelto::Point2D& point) const noexcept {
    return zelto::hashCombine(zelto::hashDouble(point.x.value), zelto::hashDouble(point.y.value));
  }
};
