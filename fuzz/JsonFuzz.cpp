// Any bytes as JSON text: a value or a DecodingError, within the depth limit.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    (void)zelto::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const zelto::DecodingError&) {
  }
  return 0;
}
