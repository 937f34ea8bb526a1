#pragma once

// The installed program started as a user starts it, for the benchmarks that measure the
// application from outside in an X server (scripts/run-benchmarks.sh gives them Xvfb): a home
// folder of its own per session, and xdotool to find windows and act on them.

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zelto::desktopBench {

using Clock = std::chrono::steady_clock;
// Only so that a broken run ends; none of the figures comes near it.
constexpr auto hangLimit = std::chrono::seconds(60);

inline std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (std::string& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

// The environment of this process with HOME replaced, and without XDG folders that would escape it;
// `extra` entries are added.
inline std::vector<std::string> environmentWithHome(const std::string& home,
                                                    const std::vector<std::string>& extra = {}) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text(*entry);
    if (text.starts_with("HOME=") || text.starts_with("XDG_CONFIG_HOME=") || text.starts_with("XDG_DATA_HOME=") ||
        text.starts_with("XDG_CACHE_HOME=")) {
      continue;
    }
    entries.push_back(text);
  }
  entries.push_back("HOME=" + home);
  entries.insert(entries.end(), extra.begin(), extra.end());
  return entries;
}

inline pid_t spawn(std::vector<std::string> arguments, std::vector<std::string> environment, int outputFD = -1,
                   int errorFD = -1) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (outputFD >= 0) posix_spawn_file_actions_adddup2(&actions, outputFD, STDOUT_FILENO);
  if (errorFD >= 0) posix_spawn_file_actions_adddup2(&actions, errorFD, STDERR_FILENO);
  pid_t pid = -1;
  const std::vector<char*> argv = pointers(arguments);
  const std::vector<char*> envp = pointers(environment);
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

inline int waitExit(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A tool's standard output.
inline std::string capture(std::vector<std::string> arguments) {
  int ends[2];
  if (pipe(ends) != 0) return {};
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
  const pid_t pid = spawn(std::move(arguments), std::move(environment), ends[1]);
  close(ends[1]);
  std::string output;
  char buffer[512];
  ssize_t count = 0;
  while ((count = read(ends[0], buffer, sizeof buffer)) > 0) output.append(buffer, std::size_t(count));
  close(ends[0]);
  if (pid > 0) waitExit(pid);
  return output;
}

// Polls rather than `xdotool search --sync`, which looks only twice a second.
inline bool visibleWindowNamed(const std::string& pattern) {
  return !capture({"xdotool", "search", "--onlyvisible", "--name", pattern}).empty();
}

inline bool waitUntil(const std::function<bool()>& done, Clock::duration limit = hangLimit) {
  const auto deadline = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The build's own installation, made once into a temporary prefix of this process (benchmarks of
// several builds may run at once) and removed when it ends; or the program ZELTO_BENCH_PROGRAM
// names, to measure another build the same way.
inline const std::string& installedProgram() {
  struct Installation {
    std::filesystem::path prefix;
    std::string program;
    Installation() {
      if (const char* other = std::getenv("ZELTO_BENCH_PROGRAM"); other != nullptr && *other != '\0') {
        program = other;
        return;
      }
      prefix = std::filesystem::temp_directory_path() / ("zelto-bench-install-" + std::to_string(getpid()));
      std::filesystem::remove_all(prefix);
      const std::string command = std::string("'") + ZELTO_CMAKE + "' --install '" + ZELTO_BUILD_DIR +
                                  "' --prefix '" + prefix.string() + "' > /dev/null";
      if (std::system(command.c_str()) == 0) program = (prefix / "bin" / "zelto").string();
    }
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;
    ~Installation() {
      std::error_code ignored;
      if (!prefix.empty()) std::filesystem::remove_all(prefix, ignored);
    }
  };
  static const Installation installation;
  return installation.program;
}

// One user's session: a home folder of its own and the running program, its diagnostics kept in a
// file of the home folder when asked (otherwise they go where this program's go).
class Session {
 public:
  explicit Session(std::vector<std::string> environment = {}, bool keepsDiagnostics = false)
      : environment_(std::move(environment)), keepsDiagnostics_(keepsDiagnostics) {
    char folder[] = "/tmp/zelto-bench-home-XXXXXX";
    if (mkdtemp(folder) != nullptr) home_ = folder;
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session() {
    stop();
    if (!home_.empty()) std::filesystem::remove_all(home_);
  }

  const std::string& home() const { return home_; }

  bool start() {
    int errorFD = -1;
    if (keepsDiagnostics_ && !home_.empty()) {
      errorFD = open(diagnosticsPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    }
    pid_ = spawn({installedProgram()}, environmentWithHome(home_, environment_), -1, errorFD);
    if (errorFD >= 0) close(errorFD);
    return pid_ > 0;
  }
  // A second launch with `file`, to its end.
  int forward(const std::string& file) {
    return waitExit(spawn({installedProgram(), file}, environmentWithHome(home_, environment_)));
  }
  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitExit(pid_);
    pid_ = -1;
  }
  pid_t pid() const { return pid_; }
  // Whether the program ended on its own (a launch that found the previous session's program still
  // on the session bus hands over to it and ends).
  bool ended() {
    if (pid_ <= 0) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    pid_ = -1;
    return true;
  }
  // What the program wrote on its standard error so far.
  std::string diagnostics() const {
    std::ifstream file(diagnosticsPath());
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

 private:
  std::string diagnosticsPath() const { return home_ + "/diagnostics.log"; }

  std::vector<std::string> environment_;
  bool keepsDiagnostics_;
  std::string home_;
  pid_t pid_ = -1;
};

}  // namespace zelto::desktopBench
