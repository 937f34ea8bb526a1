// Any bytes as a device's report descriptor, then as input reports of that device: the first byte
// tells how many of the following bytes form the descriptor; the rest is cut into reports of up to
// 64 bytes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "ZeltoApp/Viewport/SixAxis/HidReportParser.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);
  const std::size_t descriptorSize = bytes.size() < data[0] ? bytes.size() : data[0];
  const std::optional<zelto::HidReportParser> parser = zelto::HidReportParser::parse(bytes.first(descriptorSize));
  if (!parser) {
    return 0;
  }
  std::span<const std::uint8_t> rest = bytes.subspan(descriptorSize);
  while (!rest.empty()) {
    const std::size_t length = rest.size() < 64 ? rest.size() : 64;
    (void)parser->decode(rest.first(length));
    rest = rest.subspan(length);
  }
  return 0;
}
