#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <variant>

#include "ZeltoGeometry/Units.hpp"

namespace zelto {

// How many straight segments a full circle gets: a chord tolerance (the count grows with the
// radius so that no chord strays further than the tolerance from the circle) or a fixed count.
// Neither payload is checked when the value is made; `segmentsForRadius` turns any of them into a
// usable count.
// JSON: {"storage": {"tolerance": {"_0": 0.01}}} or {"storage": {"fixed": {"_0": 64}}}.
class Tessellation {
 public:
  // The policy: a chord tolerance (index 0) or a fixed segment count (index 1).
  using Storage = std::variant<Millimeters, std::int64_t>;

  static constexpr Tessellation tolerance(Millimeters chordTolerance) { return Tessellation(Storage(chordTolerance)); }
  static constexpr Tessellation segments(std::int64_t count) { return Tessellation(Storage(count)); }

  static const Tessellation draft;     // 0.05 mm
  static const Tessellation standard;  // 0.01 mm
  static const Tessellation fine;      // 0.002 mm

  constexpr const Storage& storage() const noexcept { return storage_; }

  // The number of segments for a full circle of `radius`: a multiple of 4 within 8...1024. Zero,
  // negative and NaN radii, and tolerances that are zero, negative, not finite or not smaller than
  // the radius give 8; a tolerance so small against the radius that the count would be infinite
  // gives the ceiling, 1024.
  std::int64_t segmentsForRadius(Millimeters radius) const;

  // Same case and equal payloads: tolerances compare as doubles (0 equals -0, NaN equals nothing).
  friend bool operator==(const Tessellation& a, const Tessellation& b) { return a.storage_ == b.storage_; }
  friend bool operator!=(const Tessellation& a, const Tessellation& b) { return !(a == b); }

 private:
  explicit constexpr Tessellation(Storage storage) : storage_(storage) {}

  Storage storage_;
};

inline constexpr Tessellation Tessellation::draft = Tessellation::tolerance(Millimeters(0.05));
inline constexpr Tessellation Tessellation::standard = Tessellation::tolerance(Millimeters(0.01));
inline constexpr Tessellation Tessellation::fine = Tessellation::tolerance(Millimeters(0.002));

}  // namespace zelto

// JSON through a serializer, because a tessellation has no default value to decode into.
template <>
struct nlohmann::adl_serializer<zelto::Tessellation> {
  static void to_json(nlohmann::json& json, const zelto::Tessellation& tessellation);
  static zelto::Tessellation from_json(const nlohmann::json& json);
};

template <>
struct std::hash<zelto::Tessellation> {
  std::size_t operator()(const zelto::Tessellation& tessellation) const noexcept;
};
