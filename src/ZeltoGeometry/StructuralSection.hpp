#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <variant>

#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Units.hpp"

namespace zelto {

// One of the standard steel-like bar cross-sections, with x across the width and y along the
// height. Nothing is checked when a section is made; profile() checks the dimensions.
// JSON: {"angle": {"width": 30, "height": 20, "thickness": 3}}, {"squareTube": {"size": 25,
// "wallThickness": 2}} ...: exactly one case key holding every label of the case.
class StructuralSection {
 public:
  // An L with its legs along +x and +y.
  struct Angle {
    Millimeters width;
    Millimeters height;
    Millimeters thickness;
    bool operator==(const Angle&) const = default;
  };
  // A U open towards +y.
  struct Channel {
    Millimeters width;
    Millimeters height;
    Millimeters thickness;
    bool operator==(const Channel&) const = default;
  };
  // A T with its flange on top.
  struct Tee {
    Millimeters width;
    Millimeters height;
    Millimeters thickness;
    bool operator==(const Tee&) const = default;
  };
  // Two flanges joined by a centred web.
  struct IBeam {
    Millimeters width;
    Millimeters height;
    Millimeters flangeThickness;
    Millimeters webThickness;
    bool operator==(const IBeam&) const = default;
  };
  // A square of `size` with a square hole leaving walls of `wallThickness`.
  struct SquareTube {
    Millimeters size;
    Millimeters wallThickness;
    bool operator==(const SquareTube&) const = default;
  };

  // The cases in their fixed order; the index is the case position used by hashing.
  using Storage = std::variant<Angle, Channel, Tee, IBeam, SquareTube>;

  static StructuralSection angle(Millimeters width, Millimeters height, Millimeters thickness) {
    return StructuralSection(Angle{width, height, thickness});
  }
  static StructuralSection channel(Millimeters width, Millimeters height, Millimeters thickness) {
    return StructuralSection(Channel{width, height, thickness});
  }
  static StructuralSection tee(Millimeters width, Millimeters height, Millimeters thickness) {
    return StructuralSection(Tee{width, height, thickness});
  }
  static StructuralSection iBeam(Millimeters width, Millimeters height, Millimeters flangeThickness,
                                 Millimeters webThickness) {
    return StructuralSection(IBeam{width, height, flangeThickness, webThickness});
  }
  static StructuralSection squareTube(Millimeters size, Millimeters wallThickness) {
    return StructuralSection(SquareTube{size, wallThickness});
  }

  explicit StructuralSection(Storage storage) : storage_(storage) {}

  const Storage& storage() const noexcept { return storage_; }

  // The outline, counter-clockwise, its bounding box centred on the origin: one contour, two for
  // the square tube (its hole clockwise). Every dimension must be positive and each wall thinner
  // than what holds it; otherwise throws GeometryError naming the first refused dimension.
  Profile2D profile() const;

  // Same case and equal values, compared as doubles.
  friend bool operator==(const StructuralSection& a, const StructuralSection& b) { return a.storage_ == b.storage_; }
  friend bool operator!=(const StructuralSection& a, const StructuralSection& b) { return !(a == b); }

  std::size_t hashValue() const noexcept;

 private:
  Storage storage_;
};

}  // namespace zelto

// JSON through a serializer, because a section has no default value to decode into.
template <>
struct nlohmann::adl_serializer<zelto::StructuralSection> {
  static void to_json(nlohmann::json& json, const zelto::StructuralSection& section);
  static zelto::StructuralSection from_json(const nlohmann::json& json);
};

template <>
struct std::hash<zelto::StructuralSection> {
  std::size_t operator()(const zelto::StructuralSection& section) const noexcept { return section.hashValue(); }
};
