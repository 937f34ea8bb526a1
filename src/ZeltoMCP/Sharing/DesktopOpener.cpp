#include "ZeltoMCP/Sharing/DesktopOpener.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace zelto {

namespace {

using Clock = std::chrono::steady_clock;

// The most of a helper's output that is read: a desktop file name is a short line.
constexpr std::size_t maximumOutput = 4096;

bool hasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      return true;
    }
  }
  return false;
}

// Starts `arguments` in a session of its own, its standard input and error on /dev/null and its
// standard output on `output` (or /dev/null when negative). The process id, or nothing.
std::optional<pid_t> spawn(const std::vector<std::string>& arguments, int output) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (output >= 0) {
    posix_spawn_file_actions_adddup2(&actions, output, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // The child gets the default signal dispositions back (the server ignores SIGPIPE) and leaves the
  // server's session, so that a client stopping the server does not stop the document's opening.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int result = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (result != 0) {
    return std::nullopt;
  }
  return pid;
}

// The exit status when the child ends before `deadline`; nothing when it is still running (it is
// then reaped in the background). A child killed by a signal counts as status 128 + signal.
std::optional<int> waitUntil(pid_t pid, Clock::time_point deadline) {
  while (true) {
    int status = 0;
    const pid_t ended = ::waitpid(pid, &status, WNOHANG);
    if (ended == pid) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (ended < 0 && errno != EINTR) {
      return 127;  // not our child any more: nothing to wait for
    }
    if (Clock::now() >= deadline) {
      std::thread([pid] {
        int ignored = 0;
        while (::waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
        }
      }).detach();
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

std::optional<std::string> DesktopOpener::firstOutputLine(const std::vector<std::string>& arguments) {
  int pipeEnds[2];
  if (arguments.empty() || ::pipe2(pipeEnds, O_CLOEXEC) != 0) {
    return std::nullopt;
  }
  const std::optional<pid_t> pid = spawn(arguments, pipeEnds[1]);
  ::close(pipeEnds[1]);
  if (!pid) {
    ::close(pipeEnds[0]);
    return std::nullopt;
  }
  const Clock::time_point deadline = Clock::now() + helperTimeLimit;
  std::string output;
  char buffer[512];
  while (output.size() < maximumOutput) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd readable{pipeEnds[0], POLLIN, 0};
    const int ready = left > 0 ? ::poll(&readable, 1, static_cast<int>(left)) : 0;
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    if (ready <= 0) {
      break;  // time is up
    }
    const ssize_t count = ::read(pipeEnds[0], buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count <= 0) {
      break;
    }
    output.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(pipeEnds[0]);
  if (waitUntil(*pid, deadline) != 0) {
    return std::nullopt;
  }
  return output.substr(0, output.find('\n'));
}

bool DesktopOpener::open(const std::filesystem::path& document) {
  if (!hasDisplay()) {
    return false;
  }
  const std::optional<std::string> handler =
      firstOutputLine({"xdg-mime", "query", "default", std::string(documentType)});
  if (handler != applicationDesktopFile) {
    return false;
  }
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(document, error);
  if (error) {
    return false;
  }
  const std::optional<pid_t> pid = spawn({"xdg-open", absolute.string()}, -1);
  if (!pid) {
    return false;
  }
  const std::optional<int> status = waitUntil(*pid, Clock::now() + helperTimeLimit);
  return !status || *status == 0;
}

}  // namespace zelto
