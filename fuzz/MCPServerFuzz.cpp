// Any bytes as the tool server's input: cut into lines in pieces of a size the first byte chooses,
// each line handled as a request. Every line gets one reply or none, and a reply is one line of
// JSON.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/JSON.hpp"
#include "ZeltoMCP/Protocol/LineSplitter.hpp"
#include "ZeltoMCP/Protocol/MCPServer.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace {

const zelto::MCPServer& server() {
  static const zelto::MCPServer instance(
      std::make_shared<const zelto::ZeltoToolbox>(zelto::ZeltoToolbox::Environment{}, zelto::TemplateRegistry::all()),
      "fuzz");
  return instance;
}

void answer(const zelto::LineSplitter::Line& line) {
  if (line.overlong) return;
  const std::optional<std::string> reply = server().handle(line.text);
  if (!reply) return;
  if (reply->find_first_of("\r\n") != std::string::npos) __builtin_trap();
  try {
    if (zelto::JSON::parse(*reply).object() == nullptr) __builtin_trap();
  } catch (const zelto::DecodingError&) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = std::size_t{1} + data[0];
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  // A small limit, so that inputs of a few kilobytes reach the overlong-line path.
  zelto::LineSplitter splitter(4096);
  while (!input.empty()) {
    const std::size_t count = std::min(piece, input.size());
    splitter.append(input.substr(0, count));
    input.remove_prefix(count);
    while (const std::optional<zelto::LineSplitter::Line> line = splitter.next()) answer(*line);
  }
  while (const std::optional<zelto::LineSplitter::Line> line = splitter.finish()) answer(*line);
  return 0;
}
