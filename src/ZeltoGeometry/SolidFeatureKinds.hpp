#pragma once

// The small enumerations that qualify feature operations. Each raw value is the case's name;
// JSON is that name as a bare string, and decoding any other string fails.

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

namespace zelto {

// The horizontal face at the top (largest z) or bottom (smallest z) of a solid's bounding box.
enum class SolidFace { top, bottom };

// A vertical side of the bounding box: front = smallest y, back = largest y, left = smallest x,
// right = largest x.
enum class SolidEdge { front, back, left, right };

// A dovetail groove cut into the top, or a dovetail tongue added on it.
enum class DovetailKind { slot, rail };

// Lettering sunk into the top face, or raised above it.
enum class TextStyle { engraved, embossed };

inline constexpr std::array<SolidFace, 2> allSolidFaces{SolidFace::top, SolidFace::bottom};
inline constexpr std::array<SolidEdge, 4> allSolidEdges{SolidEdge::front, SolidEdge::back, SolidEdge::left,
                                                        SolidEdge::right};
inline constexpr std::array<DovetailKind, 2> allDovetailKinds{DovetailKind::slot, DovetailKind::rail};
inline constexpr std::array<TextStyle, 2> allTextStyles{TextStyle::engraved, TextStyle::embossed};

std::string_view rawValue(SolidFace face);
std::string_view rawValue(SolidEdge edge);
std::string_view rawValue(DovetailKind kind);
std::string_view rawValue(TextStyle style);

// The case whose name is exactly `text` (case-sensitive); nothing for any other text.
std::optional<SolidFace> solidFaceFromRawValue(std::string_view text);
std::optional<SolidEdge> solidEdgeFromRawValue(std::string_view text);
std::optional<DovetailKind> dovetailKindFromRawValue(std::string_view text);
std::optional<TextStyle> textStyleFromRawValue(std::string_view text);

// The readers throw DecodingError for a value that is not a string or names no case.
void to_json(nlohmann::json& json, SolidFace face);
void from_json(const nlohmann::json& json, SolidFace& face);
void to_json(nlohmann::json& json, SolidEdge edge);
void from_json(const nlohmann::json& json, SolidEdge& edge);
void to_json(nlohmann::json& json, DovetailKind kind);
void from_json(const nlohmann::json& json, DovetailKind& kind);
void to_json(nlohmann::json& json, TextStyle style);
void from_json(const nlohmann::json& json, TextStyle& style);

}  // namespace zelto
