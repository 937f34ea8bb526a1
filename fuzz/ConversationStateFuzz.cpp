// Any bytes as the conversation stored with a project: a state that writes back to an equal one,
// or a DecodingError.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoIntelligence/Assistant/ConversationState.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const nlohmann::json json = zelto::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto state = zelto::JsonReader(json).decode<zelto::ConversationState>();
    const nlohmann::json written = state;
    if (!(written.get<zelto::ConversationState>() == state)) std::abort();
  } catch (const zelto::DecodingError&) {
  }
  return 0;
}
