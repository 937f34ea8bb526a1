#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "ZeltoGeometry/Vector3D.hpp"
#include "ZeltoTemplates/Model/LocalizedText.hpp"

namespace zelto {

// One problem the print check found, with the places on the part to highlight.
struct PrintFinding {
  // What was found. The order of the cases is the order of equal-level findings in a report.
  enum class Kind {
    invalidMesh,
    exceedsBed,
    thinWall,
    thinLayer,
    overhang,
    bridge,
    cantilever,
    island,
    smallContact,
    orientation,
  };

  // How severe it is, ordered by raw value.
  enum class Level : std::int64_t { info = 0, warning = 1, blocking = 2 };

  // A place on the part: `measure` is the thickness, angle, length or height the finding is about.
  struct Region {
    Vector3D center;
    double area = 0.0;  // mm²
    double measure = 0.0;

    friend bool operator==(const Region&, const Region&) = default;
  };

  static constexpr std::array<Kind, 10> allKinds = {
      Kind::invalidMesh, Kind::exceedsBed, Kind::thinWall, Kind::thinLayer,    Kind::overhang,
      Kind::bridge,      Kind::cantilever, Kind::island,   Kind::smallContact, Kind::orientation};
  static constexpr std::array<Level, 3> allLevels = {Level::info, Level::warning, Level::blocking};

  Kind kind;
  Level level;
  LocalizedText title;          // the problem, with its numbers
  LocalizedText solution;       // what the user can do
  std::vector<Region> regions;  // empty for findings about the whole part

  // A report holds at most one finding of each kind.
  Kind id() const { return kind; }

  // Texts compare by their keys only: findings that differ only in the numbers of their texts are
  // equal.
  friend bool operator==(const PrintFinding& a, const PrintFinding& b);
};

std::string_view rawValue(PrintFinding::Kind kind);
std::optional<PrintFinding::Kind> findingKindFromRawValue(std::string_view rawValue);

constexpr std::int64_t rawValue(PrintFinding::Level level) { return static_cast<std::int64_t>(level); }
std::optional<PrintFinding::Level> findingLevelFromRawValue(std::int64_t rawValue);

std::size_t hashValue(const PrintFinding::Region& region);
// The texts are left out, as equality ignores their numbers.
std::size_t hashValue(const PrintFinding& finding);

}  // namespace zelto

template <>
struct std::hash<zelto::PrintFinding::Region> {
  std::size_t operator()(const zelto::PrintFinding::Region& region) const { return zelto::hashValue(region); }
};

template <>
struct std::hash<zelto::PrintFinding> {
  std::size_t operator()(const zelto::PrintFinding& finding) const { return zelto::hashValue(finding); }
};
