#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ZeltoIntelligence/RemoteModel/TransportError.hpp"

namespace zelto {

// How the remote model's requests reach the network: HTTPS through libcurl, one connection per
// request, no redirects, the peer's certificate and name verified, proxies as libcurl reads them
// from the environment. Plain HTTP is allowed only towards a loopback address. Safe to call from
// several threads at once.
class ClaudeTransport {
 public:
  using Header = std::pair<std::string, std::string>;

  struct Request {
    std::string url;
    std::string method = "POST";
    std::vector<Header> headers;  // sent in this order
    std::string body;
    std::chrono::seconds timeout{180};
  };

  struct Response {
    std::optional<int> status;  // absent when the reply was not HTTP
    std::vector<Header> headers;
    std::string body;

    // The first header of that name, compared without regard to case.
    const std::string* header(std::string_view name) const;
  };

  using NetworkError = TransportError;

  // Replies beyond this size (headers and body) are refused while they arrive.
  static constexpr std::size_t maximumResponseSize = std::size_t{8} << 20;

  // The one transport of the process.
  static std::shared_ptr<ClaudeTransport> shared();
  // A transport that trusts the certificates of `certificateFile` (PEM) instead of the system's.
  static std::shared_ptr<ClaudeTransport> trusting(std::filesystem::path certificateFile);

  // Sends `request` and waits for the whole reply. Throws NetworkError; CancellationError soon
  // after `stop` is requested; ClaudeAPIError (invalidResponse) for a reply over the size limit;
  // std::invalid_argument for a header that holds a control character (never sent).
  Response send(const Request& request, std::stop_token stop = {}) const;

 private:
  explicit ClaudeTransport(std::optional<std::string> certificateFile);

  std::optional<std::string> certificateFile_;
};

// Whether `url` is an http or https URL whose host is this machine by a loopback address
// (127.0.0.0/8, [::1] or localhost), read as the transport reads it: userinfo, odd spellings and
// look-alike names such as 127.example.com do not count.
bool isLoopbackURL(const std::string& url);

}  // namespace zelto
