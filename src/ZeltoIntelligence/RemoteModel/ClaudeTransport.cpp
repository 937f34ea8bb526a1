#include "ZeltoIntelligence/RemoteModel/ClaudeTransport.hpp"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

#include "ZeltoIntelligence/LanguageModels/CancellationError.hpp"
#include "ZeltoIntelligence/RemoteModel/ClaudeAPIError.hpp"

namespace zelto {

namespace {

// How long the transfer loop sleeps at most between two looks at the stop request; a stop also
// wakes it at once.
constexpr int pollMilliseconds = 100;

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

void initialiseLibcurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
// Keeps a transfer in its multi handle until the scope ends, on every path out.
class Attachment {
 public:
  Attachment(CURLM* multi, CURL* easy)
      : multi_(multi), easy_(easy), attached_(curl_multi_add_handle(multi, easy) == CURLM_OK) {}
  ~Attachment() {
    if (attached_) curl_multi_remove_handle(multi_, easy_);
  }
  Attachment(const Attachment&) = delete;
  Attachment& operator=(const Attachment&) = delete;
  bool attached() const { return attached_; }

 private:
  CURLM* multi_;
  CURL* easy_;
  bool attached_;
};

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

void appendLine(std::unique_ptr<curl_slist, ListDeleter>& list, const std::string& line) {
  curl_slist* extended = curl_slist_append(list.get(), line.c_str());
  if (extended == nullptr) throw std::bad_alloc();  // the list is left as it was
  (void)list.release();
  list.reset(extended);
}

// A header line must not be able to start another one.
bool isSendableHeaderText(std::string_view text) {
  return std::none_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\t') || byte == 0x7F;
  });
}

std::string_view trimmedOptionalWhiteSpace(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// What arrives while the transfer runs.
struct Reception {
  ClaudeTransport::Response response;
  std::size_t receivedBytes = 0;
  bool tooLarge = false;

  bool accept(std::size_t count) {
    if (count > ClaudeTransport::maximumResponseSize - receivedBytes) {
      tooLarge = true;
      return false;
    }
    receivedBytes += count;
    return true;
  }
};

std::size_t receiveBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& reception = *static_cast<Reception*>(user);
  const std::size_t length = size * count;
  if (!reception.accept(length)) return 0;  // libcurl then stops with a write error
  reception.response.body.append(data, length);
  return length;
}

std::size_t receiveHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto& reception = *static_cast<Reception*>(user);
  const std::size_t length = size * count;
  if (!reception.accept(length)) return 0;
  const std::string_view line(data, length);
  // A new status line starts the headers of the final reply (after an interim 100 Continue).
  if (line.starts_with("HTTP/")) {
    reception.response.headers.clear();
    return length;
  }
  const std::size_t colon = line.find(':');
  if (colon != std::string_view::npos && colon > 0) {
    reception.response.headers.emplace_back(std::string(line.substr(0, colon)),
                                            std::string(trimmedOptionalWhiteSpace(line.substr(colon + 1))));
  }
  return length;
}

[[noreturn]] void failTransfer(CURLcode code, const char* errorBuffer) {
  std::string message = curl_easy_strerror(code);
  if (errorBuffer[0] != '\0') message += std::string(": ") + errorBuffer;
  TransportError::Code transportCode = TransportError::Code::other;
  if (code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_RESOLVE_PROXY) {
    transportCode = TransportError::Code::cannotResolveHost;
  } else if (code == CURLE_COULDNT_CONNECT) {
    transportCode = TransportError::Code::cannotConnect;
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    transportCode = TransportError::Code::timedOut;
  }
  throw TransportError(message, transportCode);
}

}  // namespace

bool isLoopbackURL(const std::string& url) {
  std::unique_ptr<CURLU, UrlDeleter> handle(curl_url());
  if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
  char* scheme = nullptr;
  if (curl_url_get(handle.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || scheme == nullptr) return false;
  const std::string schemeText(scheme);
  curl_free(scheme);
  if (!equalIgnoringCase(schemeText, "http") && !equalIgnoringCase(schemeText, "https")) return false;
  char* host = nullptr;
  if (curl_url_get(handle.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK || host == nullptr) return false;
  const std::string text(host);
  curl_free(host);
  if (equalIgnoringCase(text, "localhost") || text == "[::1]") return true;
  in_addr address{};
  return inet_pton(AF_INET, text.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

const std::string* ClaudeTransport::Response::header(std::string_view name) const {
  for (const Header& header : headers) {
    if (equalIgnoringCase(header.first, name)) return &header.second;
  }
  return nullptr;
}

ClaudeTransport::ClaudeTransport(std::optional<std::string> certificateFile)
    : certificateFile_(std::move(certificateFile)) {
  initialiseLibcurlOnce();
}

std::shared_ptr<ClaudeTransport> ClaudeTransport::shared() {
  static const std::shared_ptr<ClaudeTransport> transport(new ClaudeTransport(std::nullopt));
  return transport;
}

std::shared_ptr<ClaudeTransport> ClaudeTransport::trusting(std::filesystem::path certificateFile) {
  return std::shared_ptr<ClaudeTransport>(new ClaudeTransport(certificateFile.string()));
}

ClaudeTransport::Response ClaudeTransport::send(const Request& request, std::stop_token stop) const {
  if (stop.stop_requested()) throw CancellationError();

  std::unique_ptr<curl_slist, ListDeleter> headers;
  for (const Header& header : request.headers) {
    if (!isSendableHeaderText(header.first) || !isSendableHeaderText(header.second)) {
      // The value may be a secret: the message names neither.
      throw std::invalid_argument("a request header holds a control character");
    }
    // "name;" is libcurl's way of sending a header with an empty value ("name:" would remove it).
    appendLine(headers, header.second.empty() ? header.first + ";" : header.first + ": " + header.second);
  }
  // The whole body goes at once: no "Expect: 100-continue" round trip.
  appendLine(headers, "Expect:");

  std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  if (!easy) throw NetworkError("libcurl could not start a transfer");
  char errorBuffer[CURL_ERROR_SIZE] = {};
  Reception reception;
  CURL* handle = easy.get();
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, isLoopbackURL(request.url) ? "http,https" : "https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  if (certificateFile_) curl_easy_setopt(handle, CURLOPT_CAINFO, certificateFile_->c_str());
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_VERBOSE, 0L);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT, static_cast<long>(request.timeout.count()));
  curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
  curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maximumResponseSize));
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, receiveBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &reception);
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, receiveHeader);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, &reception);

  std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
  if (!multi) throw NetworkError("libcurl could not start a transfer");
  CURLcode result = CURLE_OK;
  {
    const Attachment attachment(multi.get(), handle);
    if (!attachment.attached()) throw NetworkError("libcurl could not start a transfer");
    // Declared after the multi handle and the attachment, so that it is gone before either.
    std::stop_callback wake(stop, [&multi] { curl_multi_wakeup(multi.get()); });
    for (int running = 1;;) {
      if (const CURLMcode code = curl_multi_perform(multi.get(), &running); code != CURLM_OK) {
        throw NetworkError(curl_multi_strerror(code));
      }
      if (running == 0) break;
      if (stop.stop_requested()) throw CancellationError();
      if (const CURLMcode code = curl_multi_poll(multi.get(), nullptr, 0, pollMilliseconds, nullptr);
          code != CURLM_OK) {
        throw NetworkError(curl_multi_strerror(code));
      }
    }
    int remaining = 0;
    while (CURLMsg* message = curl_multi_info_read(multi.get(), &remaining)) {
      if (message->msg == CURLMSG_DONE) result = message->data.result;
    }
  }

  if (reception.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    throw ClaudeAPIError::invalidResponse("réponse de plus de 8 Mio");
  }
  if (result != CURLE_OK) failTransfer(result, errorBuffer);
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  if (status > 0) reception.response.status = static_cast<int>(status);
  return std::move(reception.response);
}

}  // namespace zelto
