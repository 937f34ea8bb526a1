#pragma once

// The unit values that carry every length, angle, area and volume across the system.
//
// They convert implicitly from a double so that literals read naturally (`Point2D{1.5, 2.5}`,
// `Millimeters width = 12;`); the literal suffixes `_mm` and `_deg` say the unit explicitly.
// Ordering is defined by less-than on `value`, the other comparisons derive from it
// (a <= b is !(b < a)), so with a NaN value <= and >= are true. Hashing treats -0 and +0 alike.

#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "ZeltoFoundation/Hashing.hpp"

namespace zelto {

// A length in millimetres; the only unit with arithmetic. JSON: a bare number.
struct Millimeters {
  double value = 0.0;

  constexpr Millimeters() = default;
  constexpr Millimeters(double millimeters) : value(millimeters) {}  // NOLINT: implicit by design

  static const Millimeters zero;

  // "12.5 mm", the value written as number text.
  std::string description() const;

  constexpr Millimeters& operator+=(Millimeters other) {
    value += other.value;
    return *this;
  }
  constexpr Millimeters& operator-=(Millimeters other) {
    value -= other.value;
    return *this;
  }
};

inline constexpr Millimeters Millimeters::zero{0.0};

constexpr Millimeters operator+(Millimeters a, Millimeters b) { return Millimeters(a.value + b.value); }
constexpr Millimeters operator-(Millimeters a, Millimeters b) { return Millimeters(a.value - b.value); }
constexpr Millimeters operator-(Millimeters a) { return Millimeters(-a.value); }
constexpr Millimeters operator*(Millimeters a, double factor) { return Millimeters(a.value * factor); }
constexpr Millimeters operator*(double factor, Millimeters a) { return Millimeters(factor * a.value); }
constexpr Millimeters operator/(Millimeters a, double divisor) { return Millimeters(a.value / divisor); }

// An angle in degrees. JSON: a bare number.
struct Degrees {
  double value = 0.0;

  constexpr Degrees() = default;
  constexpr Degrees(double degrees) : value(degrees) {}  // NOLINT: implicit by design

  // value × π ÷ 180, multiplied first.
  constexpr double radians() const { return value * 3.141592653589793 / 180.0; }

  // "45.0°", the value written as number text directly followed by the degree sign.
  std::string description() const;
};

// An area in square millimetres. JSON: {"value": n}.
struct SquareMillimeters {
  double value = 0.0;

  constexpr SquareMillimeters() = default;
  constexpr explicit SquareMillimeters(double squareMillimeters) : value(squareMillimeters) {}
};

// A volume in cubic millimetres. JSON: {"value": n}.
struct CubicMillimeters {
  double value = 0.0;

  constexpr CubicMillimeters() = default;
  constexpr explicit CubicMillimeters(double cubicMillimeters) : value(cubicMillimeters) {}

  constexpr double cubicCentimeters() const { return value / 1000.0; }
};

// Equality and ordering by value, the same way for all four units.
#define ZELTO_UNIT_COMPARISONS(Unit)                                       \
  constexpr bool operator==(Unit a, Unit b) { return a.value == b.value; } \
  constexpr bool operator!=(Unit a, Unit b) { return !(a == b); }          \
  constexpr bool operator<(Unit a, Unit b) { return a.value < b.value; }   \
  constexpr bool operator<=(Unit a, Unit b) { return !(b < a); }           \
  constexpr bool operator>(Unit a, Unit b) { return b < a; }               \
  constexpr bool operator>=(Unit a, Unit b) { return !(a < b); }

ZELTO_UNIT_COMPARISONS(Millimeters)
ZELTO_UNIT_COMPARISONS(Degrees)
ZELTO_UNIT_COMPARISONS(SquareMillimeters)
ZELTO_UNIT_COMPARISONS(CubicMillimeters)

#undef ZELTO_UNIT_COMPARISONS

inline namespace literals {
constexpr Millimeters operator""_mm(long double value) { return Millimeters(static_cast<double>(value)); }
constexpr Millimeters operator""_mm(unsigned long long value) { return Millimeters(static_cast<double>(value)); }
constexpr Degrees operator""_deg(long double value) { return Degrees(static_cast<double>(value)); }
constexpr Degrees operator""_deg(unsigned long long value) { return Degrees(static_cast<double>(value)); }
}  // namespace literals

// JSON: the writers throw EncodingError for a non-finite value, the readers DecodingError.
void to_json(nlohmann::json& json, const Millimeters& length);
void from_json(const nlohmann::json& json, Millimeters& length);
void to_json(nlohmann::json& json, const Degrees& angle);
void from_json(const nlohmann::json& json, Degrees& angle);
void to_json(nlohmann::json& json, const SquareMillimeters& area);
void from_json(const nlohmann::json& json, SquareMillimeters& area);
void to_json(nlohmann::json& json, const CubicMillimeters& volume);
void from_json(const nlohmann::json& json, CubicMillimeters& volume);

}  // namespace zelto

#define ZELTO_UNIT_HASH(Unit)                                                                                \
  template <>                                                                                                \
  struct std::hash<zelto::Unit> {                                                                            \
    std::size_t operator()(const zelto::Unit& unit) const noexcept { return zelto::hashDouble(unit.value); } \
  };

ZELTO_UNIT_HASH(Millimeters)
ZELTO_UNIT_HASH(Degrees)
ZELTO_UNIT_HASH(SquareMillimeters)
ZELTO_UNIT_HASH(CubicMillimeters)

#undef ZELTO_UNIT_HASH
