// The registration texts as the client's own readers take them: jq for the configuration, and
// POSIX shell word splitting (Python's shlex) for the command line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QByteArray>
#include <QProcess>
#include <QStringList>

#include "ZeltoApp/Settings/ToolServerRegistration.hpp"

namespace zelto::toolServerRegistrationOutsideToolsTests {

struct Output {
  int exitCode;
  QByteArray standardOutput;
};

Output runWithInput(const QString& program, const QStringList& arguments, const std::string& input) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForStarted(10000)) return {-1, {}};
  process.write(input.data(), static_cast<qint64>(input.size()));
  process.closeWriteChannel();
  process.waitForFinished(30000);
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput()};
}

const std::vector<std::string> paths{
    "/usr/bin/zelto-mcp",  "/opt/My Apps/zelto-mcp",          "/opt/a\"b/zelto-mcp",  "/opt/$(id)/zelto-mcp",
    "/opt/it's/zelto-mcp", "/opt/a\\b/`id`/$HOME!/zelto-mcp", "/opt/a\nb\t/zelto-mcp"};

TEST(ToolServerRegistrationOutsideToolsTests, JqReadsThePathBackFromTheConfiguration) {
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const Output output =
        runWithInput("jq", {"--join-output", ".mcpServers.zelto.command"}, toolServerConfiguration(path));
    ASSERT_EQ(output.exitCode, 0);
    EXPECT_EQ(output.standardOutput.toStdString(), path);
  }
}

TEST(ToolServerRegistrationOutsideToolsTests, TheShellSplitsTheCommandWithThePathAsItsLastWord) {
  const QString script = QStringLiteral(
      "import shlex, sys\n"
      "words = shlex.split(sys.stdin.read(), posix=True)\n"
      "sys.stdout.write('\\0'.join(words))\n");
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const Output output = runWithInput("python3", {"-c", script}, toolServerCommand(path));
    ASSERT_EQ(output.exitCode, 0);
    const QList<QByteArray> words = output.standardOutput.split('\0');
    ASSERT_EQ(words.size(), 8);
    EXPECT_EQ(words.first(), "claude");
    EXPECT_EQ(words.at(6), "--");
    EXPECT_EQ(words.last().toStdString(), path);
  }
}

}  // namespace zelto::toolServerRegistrationOutsideToolsTests
