// Any bytes as a reply body of the remote model's service: read as a successful reply (every tool
// call's input written back as JSON text), as an error reply, and as a schema to convert; the only
// error is the JSON reader's DecodingError.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoIntelligence/RemoteModel/ClaudeAPIError.hpp"
#include "ZeltoIntelligence/RemoteModel/ClaudeExecutor.hpp"
#include "ZeltoIntelligence/RemoteModel/ClaudeMessage.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  (void)zelto::ClaudeExecutor::apiError(400, body, zelto::ClaudeExecutor::retryDelay(body));
  try {
    const zelto::JSONValue json = zelto::JSONValue::parse(body);
    if (const auto message = zelto::ClaudeMessage::fromJSON(json)) {
      for (const auto& use : message->toolUses) {
        if (use.input) (void)use.input->jsonString();
      }
    }
    (void)zelto::ClaudeExecutor::convertedSchema(json).jsonString();
  } catch (const zelto::DecodingError&) {
  }
  return 0;
}
