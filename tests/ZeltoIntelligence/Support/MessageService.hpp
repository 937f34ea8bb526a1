#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ZeltoFoundation/Support/TemporaryFolder.hpp"

namespace zelto::testing {

// Starts a program with its arguments (no shell): its standard output goes to `output`, or with
// its standard error to /dev/null.
inline pid_t spawn(const std::vector<std::string>& arguments, int output = -1) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(output >= 0 ? output : null, 1);
    ::dup2(null, 2);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  return child;
}

// Runs a program to its end; returns its exit status.
inline int runQuietly(const std::vector<std::string>& arguments) {
  int status = 0;
  ::waitpid(spawn(arguments), &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A self-signed certificate for 127.0.0.1 and its key, made by openssl in `folder`.
struct TestCertificate {
  std::filesystem::path certificate;
  std::filesystem::path key;

  static TestCertificate make(const std::filesystem::path& folder) {
    TestCertificate made{folder / "certificate.pem", folder / "key.pem"};
    const int status =
        runQuietly({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                    "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                    made.key.string(), "-out", made.certificate.string()});
    if (status != 0) throw std::runtime_error("openssl could not make a certificate");
    return made;
  }
};

// The local messages service (message_service.py) on 127.0.0.1: answers the given replies in order
// and records every request it receives. Stopped with the object.
class MessageService {
 public:
  // Each reply: {"status", "headers": [[name, value]], "json" | "body" | "filler", "delay", "omitLength"}.
  explicit MessageService(const nlohmann::json& replies, const std::optional<TestCertificate>& certificate = {}) {
    // Requests to the service must not go through a proxy of the machine's environment.
    ::setenv("no_proxy", "127.0.0.1,localhost", 1);
    ::setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    std::ofstream(folder_.path() / "replies.json") << replies.dump();
    std::ofstream(folder_.path() / "record.jsonl").flush();
    std::vector<std::string> arguments{"python3", "-S", ZELTO_MESSAGE_SERVICE,
                                       (folder_.path() / "replies.json").string(),
                                       (folder_.path() / "record.jsonl").string()};
    if (certificate) {
      arguments.push_back(certificate->certificate.string());
      arguments.push_back(certificate->key.string());
    }
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
    process_ = spawn(arguments, pipeEnds[1]);
    ::close(pipeEnds[1]);
    std::string line;
    char byte = 0;
    while (::read(pipeEnds[0], &byte, 1) == 1 && byte != '\n') line += byte;
    ::close(pipeEnds[0]);
    if (line.empty()) throw std::runtime_error("the messages service did not start");
    port_ = std::stoi(line);
  }
  ~MessageService() {
    ::kill(process_, SIGKILL);
    ::waitpid(process_, nullptr, 0);
  }
  MessageService(const MessageService&) = delete;
  MessageService& operator=(const MessageService&) = delete;

  int port() const { return port_; }
  std::string url(const std::string& scheme = "http") const {
    return scheme + "://127.0.0.1:" + std::to_string(port_) + "/v1/messages";
  }

  // The requests received so far, in order.
  std::vector<nlohmann::json> requests() const {
    std::vector<nlohmann::json> requests;
    std::ifstream record(folder_.path() / "record.jsonl");
    for (std::string line; std::getline(record, line);) requests.push_back(nlohmann::json::parse(line));
    return requests;
  }

 private:
  TemporaryFolder folder_;
  pid_t process_ = -1;
  int port_ = 0;
};

// A loopback port on which nothing listens: one the system just handed out and took back.
inline int closedPort() {
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(socket);
    throw std::runtime_error("no free loopback port");
  }
  ::close(socket);
  return ntohs(address.sin_port);
}

}  // namespace zelto::testing
