#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>

#include "ZeltoFoundation/Hashing.hpp"
#include "ZeltoGeometry/Units.hpp"

namespace zelto {

// A point or a displacement in space, Z up. JSON: {"x": n, "y": n, "z": n}.
struct Vector3D {
  Millimeters x;
  Millimeters y;
  Millimeters z;

  static const Vector3D zero;

  friend constexpr bool operator==(const Vector3D& a, const Vector3D& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
  }
  friend constexpr bool operator!=(const Vector3D& a, const Vector3D& b) { return !(a == b); }
};

inline constexpr Vector3D Vector3D::zero{};

void to_json(nlohmann::json& json, const Vector3D& vector);
void from_json(const nlohmann::json& json, Vector3D& vector);

}  // namespace zelto

template <>
struct std::hash<zelto::Vector3D> {
  std::size_t operator()(const zelto::Vector3D& vector) const noexcept {
    std::size_t seed = zelto::hashDouble(vector.x.value);
    seed = zelto::hashCombine(seed, zelto::hashDouble(vector.y.value));
    return zelto::hashCombine(seed, zelto::hashDouble(vector.z.value));
  }
};
