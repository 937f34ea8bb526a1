#include "ZeltoMCP/Protocol/ToolResult.hpp"

namespace zelto {

JSON ToolResult::json() const {
  JSON::Object members{
      {"content", JSON::Array{JSON::Object{{"type", "text"}, {"text", text}}}},
      {"isError", isError},
  };
  if (structured) {
    members.emplace("structuredContent", *structured);
  }
  return members;
}

}  // namespace zelto
