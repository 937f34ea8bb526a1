#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "ZeltoFoundation/Json/JSON.hpp"
#include "ZeltoMCP/Tools/ZeltoToolbox.hpp"

namespace zelto {

// The Model Context Protocol server: JSON-RPC 2.0, one message per line, with the methods
// "initialize", "ping", "tools/list" and "tools/call". It keeps no state between requests and
// handles one line at a time, in order; tool calls run to their end.
class MCPServer {
 public:
  // The protocol revisions accepted, newest first; the first is answered to any other.
  static constexpr std::array<std::string_view, 4> supportedProtocolVersions{"2025-11-25", "2025-06-18", "2025-03-26",
                                                                             "2024-11-05"};

  // The longest line read, in bytes. A 1 MB outline escaped in JSON stays far below; a longer
  // line is dropped up to its terminator and answered with the parse error.
  static constexpr std::size_t maximumLineLength = std::size_t{16} << 20;

  MCPServer(std::shared_ptr<const ZeltoToolbox> toolbox, std::string serverVersion);

  // A reply that could not be written: the client has gone or stopped reading.
  class ReplyWriteError : public std::system_error {
   public:
    explicit ReplyWriteError(int code) : std::system_error(code, std::generic_category(), "writing a reply") {}
  };

  // Reads requests from the file descriptor `input` until its end and writes each reply, with its
  // line feed, completely to `output` before the next line is handled. Returns at the end of the
  // input; fails with std::system_error when reading fails and with ReplyWriteError when writing
  // fails.
  void run(int input, int output) const;

  // The reply to one line, without its line terminator, or nothing when the line gets no reply
  // (blank lines, notifications, messages without a method). Bytes that are not UTF-8 count as
  // U+FFFD. A line that is not JSON gets the parse error with a null id; one that is JSON but
  // holds what no value can (a number beyond a double, nesting too deep) gets it with its own id
  // when it has one.
  std::optional<std::string> handle(std::string_view line) const;

  // The error reply to a line that is not a JSON object.
  static std::string parseErrorLine();

  // How much of a line too long to be read is kept: enough for the members a request opens with.
  static constexpr std::size_t overlongPrefixLength = 4096;
  // The parse error for a line too long to be read, given its first bytes: with the id they name
  // when they are the start of a JSON object, so that the client's wait for that request ends.
  static std::string overlongLineReply(std::string_view prefix);

 private:
  JSON initializeResult(const JSON& params) const;
  JSON callTool(const JSON& id, const JSON& params) const;
  JSON reply(const JSON& id, std::string_view method, const JSON& params) const;

  std::shared_ptr<const ZeltoToolbox> toolbox_;
  std::string serverVersion_;
};

}  // namespace zelto
