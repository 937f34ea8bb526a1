#include "ZeltoApp/Settings/ToolServerRegistration.hpp"

#include <array>
#include <cstdio>

namespace zelto {

namespace {

// The body of a JSON string: quotes, backslashes and control characters escaped, every other byte
// (UTF-8 included) as it is.
std::string jsonStringBody(std::string_view text) {
  std::string body;
  body.reserve(text.size());
  for (const char character : text) {
    const auto byte = static_cast<unsigned char>(character);
    switch (character) {
      case '"':
        body += "\\\"";
        break;
      case '\\':
        body += "\\\\";
        break;
      case '\n':
        body += "\\n";
        break;
      case '\t':
        body += "\\t";
        break;
      default:
        if (byte < 0x20) {
          std::array<char, 7> escaped{};
          std::snprintf(escaped.data(), escaped.size(), "\\u%04x", static_cast<unsigned>(byte));
          body += escaped.data();
        } else {
          body += character;
        }
    }
  }
  return body;
}

// Inside double quotes a shell still expands `$`, backquotes and (interactively) `!`, and ends the
// word at `"`; a backslash or a line break changes what the next character means.
bool keptInsideDoubleQuotes(std::string_view path) {
  return path.find_first_of("\"\\$`!\n\r") == std::string_view::npos;
}

std::string singleQuoted(std::string_view text) {
  std::string quoted = "'";
  for (const char character : text) {
    if (character == '\'') {
      quoted += "'\\''";
    } else {
      quoted += character;
    }
  }
  quoted += '\'';
  return quoted;
}

}  // namespace

std::string toolServerConfiguration(std::string_view serverPath) {
  std::string text = "{\n  \"mcpServers\": {\n    \"zelto\": {\n      \"command\": \"";
  text.append(jsonStringBody(serverPath));
  text.append("\"\n    }\n  }\n}");
  return text;
}

std::string toolServerCommand(std::string_view serverPath) {
  std::string command = "claude mcp add --scope user zelto -- ";
  if (keptInsideDoubleQuotes(serverPath)) {
    command.push_back('"');
    command.append(serverPath);
    command.push_back('"');
  } else {
    command.append(singleQuoted(serverPath));
  }
  return command;
}

}  // namespace zelto
