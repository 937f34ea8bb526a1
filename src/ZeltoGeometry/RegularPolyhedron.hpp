#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

namespace zelto {

// The five Platonic solids, in the order of their face counts. JSON: the case name as a string.
enum class RegularPolyhedron {
  tetrahedron,
  cube,
  octahedron,
  dodecahedron,
  icosahedron,
};

inline constexpr std::array<RegularPolyhedron, 5> allRegularPolyhedra{
    RegularPolyhedron::tetrahedron, RegularPolyhedron::cube, RegularPolyhedron::octahedron,
    RegularPolyhedron::dodecahedron, RegularPolyhedron::icosahedron};

// The case name, e.g. "dodecahedron".
std::string_view rawValue(RegularPolyhedron kind);

// The case whose name is exactly `text` (case-sensitive); nothing for any other text.
std::optional<RegularPolyhedron> regularPolyhedronFromRawValue(std::string_view text);

// 4, 6, 8, 12 or 20.
std::int32_t faceCount(RegularPolyhedron kind);

// The reader throws DecodingError for a value that is not a string or names no case.
void to_json(nlohmann::json& json, RegularPolyhedron kind);
void from_json(const nlohmann::json& json, RegularPolyhedron& kind);

}  // namespace zelto
