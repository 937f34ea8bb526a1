#include "ZeltoGeometry/RegularPolyhedron.hpp"

#include <nlohmann/json.hpp>

#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoFoundation/RawValueEnum.hpp"

namespace zelto {

std::string_view rawValue(RegularPolyhedron kind) {
  switch (kind) {
    case RegularPolyhedron::tetrahedron:
      return "tetrahedron";
    case RegularPolyhedron::cube:
      return "cube";
    case RegularPolyhedron::octahedron:
      return "octahedron";
    case RegularPolyhedron::dodecahedron:
      return "dodecahedron";
    case RegularPolyhedron::icosahedron:
      return "icosahedron";
  }
  return "tetrahedron";
}

std::optional<RegularPolyhedron> regularPolyhedronFromRawValue(std::string_view text) {
  return caseFromRawValue(allRegularPolyhedra, text);
}

std::int32_t faceCount(RegularPolyhedron kind) {
  switch (kind) {
    case RegularPolyhedron::tetrahedron:
      return 4;
    case RegularPolyhedron::cube:
      return 6;
    case RegularPolyhedron::octahedron:
      return 8;
    case RegularPolyhedron::dodecahedron:
      return 12;
    case RegularPolyhedron::icosahedron:
      return 20;
  }
  return 4;
}

void to_json(nlohmann::json& json, RegularPolyhedron kind) { json = rawValue(kind); }

void from_json(const nlohmann::json& json, RegularPolyhedron& kind) {
  kind = decodeRawValue(JsonReader(json), allRegularPolyhedra, "RegularPolyhedron");
}

}  // namespace zelto
