// zelto-mcp: the tool server an assistant client starts. It speaks the Model Context Protocol on
// standard input and output and writes its own diagnostics, in French, on standard error.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "ZeltoMCP/Protocol/MCPServer.hpp"
#include "ZeltoMCP/Sharing/DesktopOpener.hpp"
#include "ZeltoMCP/Sharing/SharedFolder.hpp"
#include "ZeltoMCP/Tools/ZeltoToolbox.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace {

constexpr std::string_view version = ZELTO_VERSION;

// One diagnostic line in one write, so that lines of concurrent writers never interleave.
void diagnose(std::string_view message) {
  std::string line = "zelto-mcp: ";
  line.append(message).push_back('\n');
  while (::write(STDERR_FILENO, line.data(), line.size()) < 0 && errno == EINTR) {
  }
}

// A standard descriptor that was closed reads as an empty input and swallows writes. Left closed,
// the next file opened would take its number, and requests would be read from it.
void reserveStandardDescriptors() {
  for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
    if (::fcntl(descriptor, F_GETFD) < 0 && errno == EBADF) {
      ::open("/dev/null", O_RDWR);  // takes the lowest free number: this one
    }
  }
}

// Replies go to a copy of the original standard output, and descriptor 1 points at standard error
// from here on: whatever a library prints can no longer corrupt the protocol. The copy, or -1.
int takeReplyOutput() {
  const int replies = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (replies < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
    return -1;
  }
  return replies;
}

}  // namespace

int main() {
  using namespace zelto;
  // A client that goes away must end the run through a failed write, not kill it by a signal.
  ::signal(SIGPIPE, SIG_IGN);
  reserveStandardDescriptors();

  const std::optional<SharedFolder> group = SharedFolder::group();
  if (!group) {
    diagnose("conteneur du groupe d'apps " + std::string(SharedFolder::appGroup) + " introuvable.");
    return 1;
  }
  const int replies = takeReplyOutput();
  if (replies < 0) {
    // No standard output to answer on: the same as a client that stopped reading.
    return 0;
  }

  ZeltoToolbox::Environment environment{
      .outputFolder = group->inbox(),
      .currentPart = group->currentPart(),
      .printProfile = group->printProfile(),
      .open = [](const std::filesystem::path& document) { return DesktopOpener::open(document); },
      .generator = "Zelto " + std::string(version),
      .now = [] { return std::chrono::system_clock::now(); },
  };
  const MCPServer server(std::make_shared<const ZeltoToolbox>(std::move(environment), TemplateRegistry::all()),
                         std::string(version));

  diagnose("prêt (Zelto " + std::string(version) + ").");
  try {
    server.run(STDIN_FILENO, replies);
  } catch (const MCPServer::ReplyWriteError&) {
    return 0;
  } catch (const std::system_error& error) {
    diagnose("entrée standard illisible : " + std::string(std::strerror(error.code().value())));
    return 1;
  }
  return 0;
}
