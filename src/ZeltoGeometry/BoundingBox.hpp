#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>

#include "ZeltoFoundation/Hashing.hpp"
#include "ZeltoGeometry/Vector3D.hpp"

namespace zelto {

// An axis-aligned box. Nothing checks that `min` lies below `max`: such a box keeps its fields and
// gives negative sizes. JSON: {"min": {"x", "y", "z"}, "max": {"x", "y", "z"}}.
struct BoundingBox {
  Vector3D min;
  Vector3D max;

  // max - min on each axis.
  constexpr Vector3D size() const { return Vector3D{max.x - min.x, max.y - min.y, max.z - min.z}; }

  friend constexpr bool operator==(const BoundingBox& a, const BoundingBox& b) {
    return a.min == b.min && a.max == b.max;
  }
  friend constexpr bool operator!=(const BoundingBox& a, const BoundingBox& b) { return !(a == b); }
};

void to_json(nlohmann::json& json, const BoundingBox& box);
void from_json(const nlohmann::json& json, BoundingBox& box);

}  // namespace zelto

template <>
struct std::hash<zelto::BoundingBox> {
  std::size_t operator()(const zelto::BoundingBox& box) const noexcept {
    const std::hash<zelto::Vector3D> hashVector;
    return zelto::hashCombine(hashVector(box.min), hashVector(box.max));
  }
};
