// The zelto-mcp program as a client starts it: a child process with a trimmed environment, HOME in
// a temporary folder, requests on its standard input.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ZeltoFoundation/Json/JSON.hpp"
#include "ZeltoFoundation/Support/TemporaryFolder.hpp"
#include "ZeltoMCP/Support/DesktopStubs.hpp"

namespace zelto {
namespace zeltoMcpTests {

namespace fs = std::filesystem;
using testing::contents;
using testing::names;
using testing::TemporaryFolder;

struct ProgramRun {
  int status = -1;
  std::string output;
  std::string errors;
};

// Where standard input comes from: a file or folder opened for reading, the given text, or
// nothing at all (the descriptor closed).
struct Input {
  std::optional<fs::path> path;
  std::string text;
  bool closed = false;
};

// Runs the program with exactly `environment`; its output and errors go to files in `folder`.
ProgramRun runProgram(const std::vector<std::string>& environment, const Input& input, const fs::path& folder,
                      const std::string& tag = "run") {
  const fs::path inputFile = folder / (tag + ".in");
  if (!input.path) {
    std::ofstream(inputFile, std::ios::binary) << input.text;
  }
  const fs::path outputFile = folder / (tag + ".out");
  const fs::path errorFile = folder / (tag + ".err");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (input.closed) {
    posix_spawn_file_actions_addclose(&actions, 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, (input.path ? *input.path : inputFile).c_str(), O_RDONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> variables;
  for (const std::string& variable : environment) variables.push_back(const_cast<char*>(variable.c_str()));
  variables.push_back(nullptr);
  char* arguments[] = {const_cast<char*>(ZELTO_MCP_PROGRAM), nullptr};
  pid_t pid = 0;
  ProgramRun run;
  if (posix_spawn(&pid, ZELTO_MCP_PROGRAM, &actions, nullptr, arguments, variables.data()) != 0) {
    ADD_FAILURE() << "cannot start " << ZELTO_MCP_PROGRAM;
    return run;
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.output = contents(outputFile);
  run.errors = contents(errorFile);
  return run;
}

std::vector<std::string> sanitizerVariables() {
  std::vector<std::string> variables;
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) variables.push_back(std::string(name) + "=" + value);
  }
  return variables;
}

// HOME and PATH only, as clients start servers (plus the sanitizers' options when there are any).
std::vector<std::string> clientEnvironment(const fs::path& home, const std::string& path = "/usr/bin:/bin") {
  std::vector<std::string> variables = sanitizerVariables();
  variables.push_back("HOME=" + home.string());
  variables.push_back("PATH=" + path);
  variables.push_back("TZ=UTC");
  return variables;
}

std::vector<JSON> replies(const std::string& output) {
  std::vector<JSON> result;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) result.push_back(JSON::parse(line));
  return result;
}

std::string createPartLine(int id, const std::string& arguments) {
  return R"({"jsonrpc":"2.0","id":)" + std::to_string(id) +
         R"(,"method":"tools/call","params":{"name":"create_part","arguments":)" + arguments + "}}\n";
}

const std::string missingGroup = "zelto-mcp: conteneur du groupe d'apps io.zelto.Zelto introuvable.\n";
const std::string ready = "zelto-mcp: prêt (Zelto 1.0).\n";

TEST(ZeltoMcpTests, WithoutAGroupFolderOnlyTheMessageIsWritten) {
  const TemporaryFolder folder;
  std::ofstream(folder.path() / "file") << "x";
  // Unset, and under a regular file: a folder cannot be made there even by root.
  for (const std::vector<std::string>& environment :
       {sanitizerVariables(), clientEnvironment(folder.path() / "file" / "home")}) {
    const ProgramRun run = runProgram(environment, Input{}, folder.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, missingGroup);
    EXPECT_EQ(run.output, "");
  }
}

TEST(ZeltoMcpTests, InputThatEndsOrCannotBeReadEndsTheRun) {
  const TemporaryFolder home;
  for (const Input& input : {Input{"/dev/null", "", false}, Input{std::nullopt, "", true}}) {
    const ProgramRun closed = runProgram(clientEnvironment(home.path()), input, home.path());
    EXPECT_EQ(closed.status, 0);
    EXPECT_EQ(closed.errors, ready);
    EXPECT_EQ(closed.output, "");
  }

  const ProgramRun folder = runProgram(clientEnvironment(home.path()), Input{home.path(), ""}, home.path());
  EXPECT_EQ(folder.status, 1);
  EXPECT_EQ(folder.errors, ready + "zelto-mcp: entrée standard illisible : Is a directory\n");
  EXPECT_EQ(folder.output, "");
}

TEST(ZeltoMcpTests, AClientGetsTheVersionAndTheDocumentOpensInZelto) {
  const TemporaryFolder home;
  const fs::path stubs = home.path() / "bin";
  fs::create_directories(stubs);
  const fs::path recorded = home.path() / "opened";
  testing::writeDesktopStubs(stubs, "io.zelto.Zelto.desktop", 0, recorded);
  std::vector<std::string> environment = clientEnvironment(home.path(), stubs.string() + ":/usr/bin:/bin");
  environment.push_back("DISPLAY=:0");

  const std::string requests =
      R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18"}})"
      "\n" +
      createPartLine(2, R"({"template_id":"shape.box","parameters":{},"title":"Boîte","export":"stl"})");
  const ProgramRun run = runProgram(environment, Input{std::nullopt, requests}, home.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, ready);
  const std::vector<JSON> answers = replies(run.output);  // the stub's own output stays off the protocol
  ASSERT_EQ(answers.size(), 2u) << run.output;
  EXPECT_EQ(*(*(*answers[0]["result"])["serverInfo"])["version"], JSON("1.0"));
  const JSON& result = *answers[1]["result"];
  ASSERT_EQ(*result["isError"], JSON(false)) << run.output;
  const JSON& structured = *result["structuredContent"];
  EXPECT_EQ(*structured["opened_in_zelto"], JSON(true));
  const fs::path inbox = home.path() / ".local/share/io.zelto.Zelto/Inbox";
  const fs::path document = *(*structured["files"])["document"]->string();
  EXPECT_EQ(document.parent_path(), inbox);
  EXPECT_EQ(contents(recorded), document.string() + "\n");
  EXPECT_EQ(names(inbox).size(), 2u) << "the document and its STL";
}

TEST(ZeltoMcpTests, NumbersOfRepliesAreTheSameUnderAFrenchLocale) {
  const std::string request = createPartLine(1, R"({"template_id":"shape.box","title":"Cale","open_in_zelto":false,)"
                                                R"("parameters":{"width":12.5,"depth":10,"height":4,"edgeRadius":0}})");
  std::vector<JSON> results;
  for (const std::string language : {"LANG=fr_FR.UTF-8", "LANG=C.UTF-8"}) {
    const TemporaryFolder home;
    std::vector<std::string> environment = clientEnvironment(home.path());
    environment.push_back(language);
    const ProgramRun run = runProgram(environment, Input{std::nullopt, request}, home.path());
    EXPECT_EQ(run.status, 0);
    const std::vector<JSON> answers = replies(run.output);
    ASSERT_EQ(answers.size(), 1u) << run.output;
    results.push_back(*answers[0]["result"]);
  }
  const JSON& french = results.front();
  ASSERT_EQ(*french["isError"], JSON(false)) << french.jsonString();
  const std::string& text = *(*french["content"]->array())[0]["text"]->string();
  EXPECT_NE(text.find("\nSize 12.5 \u00D7 10 \u00D7 4 mm, volume 0.5 cm\u00B3, about "), std::string::npos) << text;
  EXPECT_EQ(*(*french["structuredContent"])["size_mm"], JSON(JSON::Array{12.5, 10, 4}));
  EXPECT_NE(french.jsonString().find(R"("size_mm":[12.5,10,4])"), std::string::npos);
  EXPECT_EQ(text, *(*results.back()["content"]->array())[0]["text"]->string());
  for (const std::string_view key : {"volume_cm3", "mass_g", "duration_s", "triangles"}) {
    EXPECT_EQ(*(*french["structuredContent"])[key], *(*results.back()["structuredContent"])[key]) << key;
  }
}

TEST(ZeltoMcpTests, AClientThatStopsReadingEndsTheRunQuietly) {
  const TemporaryFolder home;
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  ::close(pipeEnds[0]);  // nobody will read the replies
  const fs::path input = home.path() / "requests";
  std::ofstream(input) << R"({"jsonrpc":"2.0","id":1,"method":"ping"})"
                       << "\n";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> environment = clientEnvironment(home.path());
  std::vector<char*> variables;
  for (std::string& variable : environment) variables.push_back(variable.data());
  variables.push_back(nullptr);
  char* arguments[] = {const_cast<char*>(ZELTO_MCP_PROGRAM), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, ZELTO_MCP_PROGRAM, &actions, nullptr, arguments, variables.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "not killed by SIGPIPE";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(ZeltoMcpTests, TwoServersCreatingTheSameTitleLoseNoDocument) {
  const TemporaryFolder home;
  constexpr int perServer = 8;
  std::string requests;
  for (int id = 1; id <= perServer; ++id) {
    requests +=
        createPartLine(id, R"({"template_id":"shape.box","parameters":{},"title":"Same","open_in_zelto":false})");
  }
  ProgramRun first;
  ProgramRun second;
  std::thread other([&] {
    second = runProgram(clientEnvironment(home.path()), Input{std::nullopt, requests}, home.path(), "b");
  });
  first = runProgram(clientEnvironment(home.path()), Input{std::nullopt, requests}, home.path(), "a");
  other.join();
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(second.status, 0);
  std::set<std::string> documents;
  for (const ProgramRun* run : {&first, &second}) {
    const std::vector<JSON> answers = replies(run->output);
    EXPECT_EQ(answers.size(), static_cast<std::size_t>(perServer));
    for (const JSON& answer : answers) {
      documents.insert(*(*(*(*answer["result"])["structuredContent"])["files"])["document"]->string());
    }
  }
  EXPECT_EQ(documents.size(), 2u * perServer);
  EXPECT_EQ(names(home.path() / ".local/share/io.zelto.Zelto/Inbox").size(), 2u * perServer);
}

}  // namespace zeltoMcpTests
}  // namespace zelto
