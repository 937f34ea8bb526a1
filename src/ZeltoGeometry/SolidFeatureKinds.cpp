#include "ZeltoGeometry/SolidFeatureKinds.hpp"

#include <nlohmann/json.hpp>

#include "ZeltoFoundation/RawValueEnum.hpp"

namespace zelto {

std::string_view rawValue(SolidFace face) {
  switch (face) {
    case SolidFace::top:
      return "top";
    case SolidFace::bottom:
      return "bottom";
  }
  return "top";
}

std::string_view rawValue(SolidEdge edge) {
  switch (edge) {
    case SolidEdge::front:
      return "front";
    case SolidEdge::back:
      return "back";
    case SolidEdge::left:
      return "left";
    case SolidEdge::right:
      return "right";
  }
  return "front";
}

std::string_view rawValue(DovetailKind kind) {
  switch (kind) {
    case DovetailKind::slot:
      return "slot";
    case DovetailKind::rail:
      return "rail";
  }
  return "slot";
}

std::string_view rawValue(TextStyle style) {
  switch (style) {
    case TextStyle::engraved:
      return "engraved";
    case TextStyle::embossed:
      return "embossed";
  }
  return "engraved";
}

std::optional<SolidFace> solidFaceFromRawValue(std::string_view text) { return caseFromRawValue(allSolidFaces, text); }
std::optional<SolidEdge> solidEdgeFromRawValue(std::string_view text) { return caseFromRawValue(allSolidEdges, text); }
std::optional<DovetailKind> dovetailKindFromRawValue(std::string_view text) {
  return caseFromRawValue(allDovetailKinds, text);
}
std::optional<TextStyle> textStyleFromRawValue(std::string_view text) { return caseFromRawValue(allTextStyles, text); }

void to_json(nlohmann::json& json, SolidFace face) { json = rawValue(face); }
void from_json(const nlohmann::json& json, SolidFace& face) {
  face = decodeRawValue(JsonReader(json), allSolidFaces, "SolidFace");
}
void to_json(nlohmann::json& json, SolidEdge edge) { json = rawValue(edge); }
void from_json(const nlohmann::json& json, SolidEdge& edge) {
  edge = decodeRawValue(JsonReader(json), allSolidEdges, "SolidEdge");
}
void to_json(nlohmann::json& json, DovetailKind kind) { json = rawValue(kind); }
void from_json(const nlohmann::json& json, DovetailKind& kind) {
  kind = decodeRawValue(JsonReader(json), allDovetailKinds, "DovetailKind");
}
void to_json(nlohmann::json& json, TextStyle style) { json = rawValue(style); }
void from_json(const nlohmann::json& json, TextStyle& style) {
  style = decodeRawValue(JsonReader(json), allTextStyles, "TextStyle");
}

}  // namespace zelto
