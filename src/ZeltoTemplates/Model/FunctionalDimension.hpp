#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ZeltoGeometry/Units.hpp"
#include "ZeltoGeometry/Vector3D.hpp"

namespace zelto {

// A dimension that matters for the function of a part, for the technical drawing to show: two
// points in the part's coordinates, the axis along which they are measured, the views that show
// it, and what its label needs.
struct FunctionalDimension {
  enum class Axis { x, y, z };
  enum class View { front, top, sectionA, sectionB };
  enum class Symbol { diameter, radius };

  static constexpr std::array<Axis, 3> allAxes = {Axis::x, Axis::y, Axis::z};
  static constexpr std::array<View, 4> allViews = {View::front, View::top, View::sectionA, View::sectionB};

  Vector3D from;
  Vector3D to;
  Axis axis;
  std::vector<View> views;
  std::int64_t count;                    // like features the dimension stands for; 1 for a single one
  bool spansRepeats;                     // the span covers all `count` repeats
  std::optional<Symbol> symbol;          // absent for a plain length
  std::optional<std::string> suffix;     // written after the value
  bool isAuxiliary;                      // for information; drawn in parentheses
  std::optional<std::string> parameter;  // key of the parameter whose value this shows
  bool fromAxis;                         // `from` lies on the axis of a round feature
  bool toAxis;                           // `to` lies on the axis of a round feature

  FunctionalDimension(Vector3D from, Vector3D to, Axis axis, std::vector<View> views, std::int64_t count,
                      bool isAuxiliary, std::optional<std::string> parameter, bool fromAxis, bool toAxis,
                      bool spansRepeats, std::optional<Symbol> symbol, std::optional<std::string> suffix);

  // A radius is the straight distance between the ends; anything else the distance along `axis`.
  Millimeters value() const;

  // The dimension moved by a 4 × 4 matrix given column by column (the last column holds the
  // translation). The axis follows the transformed direction: the largest absolute component
  // wins, ties going to x, then y.
  FunctionalDimension applying(const std::array<double, 16>& columnMajorMatrix) const;

  friend bool operator==(const FunctionalDimension& a, const FunctionalDimension& b);
};

std::size_t hashValue(const FunctionalDimension& dimension);

}  // namespace zelto

template <>
struct std::hash<zelto::FunctionalDimension> {
  std::size_t operator()(const zelto::FunctionalDimension& dimension) const { return zelto::hashValue(dimension); }
};
