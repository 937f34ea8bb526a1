// Any JSON text as a 2D profile, then the checks every profile from outside goes through.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Profile2D.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const nlohmann::json json = zelto::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto profile = zelto::JsonReader(json).decode<zelto::Profile2D>();
    if (profile.isSimple()) (void)profile.normalizedWinding().signedArea();
  } catch (const zelto::DecodingError&) {
  } catch (const zelto::GeometryError&) {
  }
  return 0;
}
