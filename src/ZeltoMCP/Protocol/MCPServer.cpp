#include "ZeltoMCP/Protocol/MCPServer.hpp"

#include <unistd.h>

#include <algorithm>
#include <cctype>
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

// The params or arguments of a request without them. A reference, so that a request's own are
// passed on without a copy: a choice between a member and a temporary would copy the member.
const JSON& emptyObject() {
  static const JSON empty = JSON::Object{};
  return empty;
}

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

// Reads JSON syntax without holding values, so that neither depth nor the size of numbers limits
// it: for the lines that are JSON but not values the server can hold.
class JsonSkim {
 public:
  // `cut` when the text is only the first bytes of a longer one.
  JsonSkim(std::string_view text, bool cut) : text_(text), cut_(cut) {}

  // The text of the top-level member "id" when the whole text is one JSON object (its last "id"
  // when it repeats), else nothing. Of a cut text, the last "id" whose value is whole before the
  // cut, when nothing before the cut is other than JSON.
  std::optional<std::string_view> topLevelId() {
    enum class Next { elementOrClose, element, commaOrClose };
    std::vector<char> closers;
    std::optional<std::string_view> id;
    // Where a container under "id" starts, until it closes. A plain index: GCC takes an optional
    // one for uninitialised here.
    constexpr std::size_t none = std::string_view::npos;
    std::size_t idStart = none;
    if (text_.starts_with("\xEF\xBB\xBF")) {
      at_ = 3;  // a byte order mark, as JSON::parse skips it
    }
    skipWhiteSpace();
    if (peek() != '{') {
      return std::nullopt;
    }
    ++at_;
    closers.push_back('}');
    Next next = Next::elementOrClose;
    while (!closers.empty()) {
      skipWhiteSpace();
      if (next != Next::element && peek() == closers.back()) {
        ++at_;
        closers.pop_back();
        next = Next::commaOrClose;
        if (closers.size() == 1 && idStart != none) {
          id = text_.substr(idStart, at_ - idStart);
          idStart = none;
        }
        continue;
      }
      if (atCut()) {
        return id;
      }
      if (next == Next::commaOrClose) {
        if (peek() != ',') return std::nullopt;
        ++at_;
        next = Next::element;
        continue;
      }
      bool isId = false;
      if (closers.back() == '}') {
        const std::size_t keyStart = at_;
        if (peek() != '"' || !string()) return atCut() ? id : std::nullopt;
        isId = closers.size() == 1 && keyIsId(text_.substr(keyStart, at_ - keyStart));
        skipWhiteSpace();
        if (peek() != ':') return atCut() ? id : std::nullopt;
        ++at_;
        skipWhiteSpace();
      }
      const std::size_t start = at_;
      if (peek() == '{' || peek() == '[') {
        closers.push_back(peek() == '{' ? '}' : ']');
        ++at_;
        if (isId) idStart = start;
        next = Next::elementOrClose;
        continue;
      }
      if (!scalar()) return atCut() ? id : std::nullopt;
      if (atCut()) return id;  // a number may go on past the cut
      if (isId) id = text_.substr(start, at_ - start);
      next = Next::commaOrClose;
    }
    skipWhiteSpace();
    return at_ == text_.size() ? id : std::nullopt;
  }

 private:
  bool atCut() const { return cut_ && at_ >= text_.size(); }

  char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }

  void skipWhiteSpace() {
    while (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r') ++at_;
  }

  static bool keyIsId(std::string_view token) {
    if (token == "\"id\"") return true;
    if (token.find('\\') == std::string_view::npos) return false;
    try {
      const JSON key = JSON::parse(token);
      return key.string() != nullptr && *key.string() == "id";
    } catch (const DecodingError&) {
      return false;
    }
  }

  bool string() {
    for (++at_; at_ < text_.size(); ++at_) {
      const auto byte = static_cast<unsigned char>(text_[at_]);
      if (byte == '"') {
        ++at_;
        return true;
      }
      if (byte < 0x20) return false;
      if (byte == '\\') {
        ++at_;
        if (peek() == 'u') {
          if (at_ + 4 >= text_.size() || !std::all_of(text_.begin() + static_cast<std::ptrdiff_t>(at_) + 1,
                                                      text_.begin() + static_cast<std::ptrdiff_t>(at_) + 5, [](char c) {
                                                        return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                                                      })) {
            return false;
          }
          at_ += 4;
        } else if (std::string_view("\"\\/bfnrt").find(peek()) == std::string_view::npos || peek() == '\0') {
          return false;
        }
      }
    }
    return false;
  }

  std::size_t digits() {
    const std::size_t start = at_;
    while (peek() >= '0' && peek() <= '9') ++at_;
    return at_ - start;
  }

  bool scalar() {
    for (const std::string_view word : {"null", "true", "false"}) {
      if (text_.substr(at_, word.size()) == word) {
        at_ += word.size();
        return true;
      }
    }
    if (peek() == '"') return string();
    if (peek() == '-') ++at_;
    const bool leadingZero = peek() == '0';
    const std::size_t integral = digits();
    if (integral == 0 || (leadingZero && integral > 1)) return false;
    if (peek() == '.') {
      ++at_;
      if (digits() == 0) return false;
    }
    if (peek() == 'e' || peek() == 'E') {
      ++at_;
      if (peek() == '+' || peek() == '-') ++at_;
      if (digits() == 0) return false;
    }
    return true;
  }

  std::string_view text_;
  bool cut_;
  std::size_t at_ = 0;
};

// The id of a line that is JSON but not a value the server can hold (nested too deep, a number
// beyond a double), so that the client's wait for that request ends; null when none can be read.
JSON idOfUnheldRequest(std::string_view text, bool cut = false) {
  const std::optional<std::string_view> id = JsonSkim(text, cut).topLevelId();
  if (!id) {
    return JSON();
  }
  try {
    return JSON::parse(*id);
  } catch (const DecodingError&) {
    return JSON();
  }
}

}  // namespace

MCPServer::MCPServer(std::shared_ptr<const ZeltoToolbox> toolbox, std::string serverVersion)
    : toolbox_(std::move(toolbox)), serverVersion_(std::move(serverVersion)) {}

std::string MCPServer::parseErrorLine() { return errorEnvelope(JSON(), parseErrorCode, "Parse error").jsonString(); }

std::string MCPServer::overlongLineReply(std::string_view prefix) {
  const std::string text = replacingInvalidUtf8(prefix);
  return errorEnvelope(idOfUnheldRequest(text, true), parseErrorCode, "Parse error").jsonString();
}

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
    return errorEnvelope(idOfUnheldRequest(content), parseErrorCode, "Parse error").jsonString();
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
  const JSON envelope = reply(*id, *method->string(), params != nullptr ? *params : emptyObject());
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
  return errorEnvelope(id, methodNotFoundCode, "Method not found: " + ZeltoToolbox::echoed(method));
}

JSON MCPServer::callTool(const JSON& id, const JSON& params) const {
  const JSON* name = params["name"];
  if (name == nullptr || name->string() == nullptr) {
    return errorEnvelope(id, invalidParamsCode, "Invalid params: name");
  }
  const std::string& toolName = *name->string();
  if (std::find(ZeltoToolbox::toolNames.begin(), ZeltoToolbox::toolNames.end(), toolName) ==
      ZeltoToolbox::toolNames.end()) {
    return errorEnvelope(id, invalidParamsCode, "Unknown tool: " + ZeltoToolbox::echoed(toolName));
  }
  const JSON* arguments = params["arguments"];
  return resultEnvelope(id, toolbox_->call(toolName, arguments != nullptr ? *arguments : emptyObject()).json());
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
  LineSplitter splitter(maximumLineLength, overlongPrefixLength);
  const auto answer = [&](const LineSplitter::Line& line) {
    const std::optional<std::string> reply = line.overlong ? overlongLineReply(line.text) : handle(line.text);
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
