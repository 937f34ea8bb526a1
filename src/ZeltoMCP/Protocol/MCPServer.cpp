#include "ZeltoMCP/Protocol/MCPServer.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>
#include <vector>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/EncodingError.hpp"
#include "ZeltoFoundation/Text/Utf8.hpp"
#include "ZeltoMCP/Protocol/LineSplitter.hpp"

namespace zelto {

namespace {

constexpr int parseErrorCode = -32700;
constexpr int methodNotFoundCode = -32601;
constexpr int invalidParamsCode = -32602;
constexpr int internalErrorCode = -32603;

JSON resultEnvelope(const JSON& id, JSON result) {
  return JSON::Object{{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}};
}

JSON errorEnvelope(const JSON& id, int code, std::string message) {
  return JSON::Object{
      {"jsonrpc", "2.0"}, {"id", id}, {"error", JSON::Object{{"code", code}, {"message", std::move(message)}}}};
}

void writeAll(int output, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(output, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      throw MCPServer::ReplyWriteError(errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

MCPServer::MCPServer(std::shared_ptr<const ZeltoToolbox> toolbox, std::string serverVersion)
    : toolbox_(std::move(toolbox)), serverVersion_(std::move(serverVersion)) {}

std::string MCPServer::parseErrorLine() { return errorEnvelope(JSON(), parseErrorCode, "Parse error").jsonString(); }

std::optional<std::string> MCPServer::handle(std::string_view line) const {
  const std::string text = replacingInvalidUtf8(line);
  const std::string_view content = trimmedScalars(text, isWhiteSpace);
  if (content.empty()) {
    return std::nullopt;
  }
  JSON request;
  try {
    request = JSON::parse(content);
  } catch (const DecodingError&) {
    return parseErrorLine();
  }
  if (request.object() == nullptr) {
    return parseErrorLine();
  }
  const JSON* method = request["method"];
  const JSON* id = request["id"];
  if (method == nullptr || method->string() == nullptr || id == nullptr) {
    return std::nullopt;  // a notification, or a response from the client
  }
  const JSON* params = request["params"];
  const JSON envelope = reply(*id, *method->string(), params != nullptr ? *params : JSON(JSON::Object{}));
  try {
    return envelope.jsonString();
  } catch (const EncodingError&) {
    // The id came from the request's text, so it can always be written.
    return errorEnvelope(*id, internalErrorCode, "Internal error").jsonString();
  }
}

JSON MCPServer::reply(const JSON& id, std::string_view method, const JSON& params) const {
  if (method == "initialize") {
    return resultEnvelope(id, initializeResult(params));
  }
  if (method == "ping") {
    return resultEnvelope(id, JSON::Object{});
  }
  if (method == "tools/list") {
    return resultEnvelope(id, JSON::Object{{"tools", toolbox_->tools()}});
  }
  if (method == "tools/call") {
    return callTool(id, params);
  }
  return errorEnvelope(id, methodNotFoundCode, "Method not found: " + std::string(method));
}

JSON MCPServer::callTool(const JSON& id, const JSON& params) const {
  const JSON* name = params["name"];
  if (name == nullptr || name->string() == nullptr) {
    return errorEnvelope(id, invalidParamsCode, "Invalid params: name");
  }
  const std::string& toolName = *name->string();
  if (std::find(ZeltoToolbox::toolNames.begin(), ZeltoToolbox::toolNames.end(), toolName) ==
      ZeltoToolbox::toolNames.end()) {
    return errorEnvelope(id, invalidParamsCode, "Unknown tool: " + toolName);
  }
  const JSON* arguments = params["arguments"];
  return resultEnvelope(id, toolbox_->call(toolName, arguments != nullptr ? *arguments : JSON(JSON::Object{})).json());
}

JSON MCPServer::initializeResult(const JSON& params) const {
  std::string_view version = supportedProtocolVersions.front();
  if (const JSON* requested = params["protocolVersion"]; requested != nullptr && requested->string() != nullptr) {
    const auto found =
        std::find(supportedProtocolVersions.begin(), supportedProtocolVersions.end(), *requested->string());
    if (found != supportedProtocolVersions.end()) {
      version = *found;
    }
  }
  return JSON::Object{
      {"protocolVersion", version},
      {"capabilities", JSON::Object{{"tools", JSON::Object{{"listChanged", false}}}}},
      {"serverInfo", JSON::Object{{"name", "zelto"}, {"title", "Zelto"}, {"version", serverVersion_}}},
      {"instructions", ZeltoToolbox::instructions},
  };
}

void MCPServer::run(int input, int output) const {
  LineSplitter splitter(maximumLineLength);
  const auto answer = [&](const LineSplitter::Line& line) {
    const std::optional<std::string> reply = line.overlong ? parseErrorLine() : handle(line.text);
    if (reply) {
      writeAll(output, *reply + "\n");
    }
  };
  std::vector<char> buffer(std::size_t{64} << 10);
  while (true) {
    const ssize_t count = ::read(input, buffer.data(), buffer.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "reading requests");
    }
    if (count == 0) {
      break;
    }
    splitter.append(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
    while (const std::optional<LineSplitter::Line> line = splitter.next()) {
      answer(*line);
    }
  }
  while (const std::optional<LineSplitter::Line> line = splitter.finish()) {
    answer(*line);
  }
}

}  // namespace zelto
