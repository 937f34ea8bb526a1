// Any bytes as a model's structured reply: parsed, every property read with each typed reader, and
// written back; errors are ParsingError or ReadingError only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ZeltoIntelligence/LanguageModels/GeneratedContent.hpp"

namespace {

void readEverything(const zelto::GeneratedContent& content, int depth) {
  for (const std::string& name : content.propertyNames()) {
    const auto attempt = [&](auto read) {
      try {
        read();
      } catch (const zelto::GeneratedContent::ReadingError&) {
      }
    };
    attempt([&] { (void)content.string(name); });
    attempt([&] { (void)content.integer(name); });
    attempt([&] { (void)content.number(name); });
    attempt([&] { (void)content.boolean(name); });
    attempt([&] {
      for (const auto& element : content.elements(name)) readEverything(element, depth + 1);
    });
    if (depth < 8) attempt([&] { readEverything(content.value(name), depth + 1); });
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto content = zelto::GeneratedContent::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    readEverything(content, 0);
    (void)content.jsonString();
  } catch (const zelto::GeneratedContent::ParsingError&) {
  }
  return 0;
}
