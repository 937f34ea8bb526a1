#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ZeltoApp/Settings/ToolServerRegistration.hpp"

namespace zelto::toolServerRegistrationTests {

struct Row {
  std::string path;
  std::string commandLine;    // line 4 of the configuration
  std::string shellArgument;  // what follows "-- " in the command
};

const std::vector<Row>& rows() {
  static const std::vector<Row> table{
      {"/usr/bin/zelto-mcp", R"(      "command": "/usr/bin/zelto-mcp")", R"("/usr/bin/zelto-mcp")"},
      {"/opt/My Apps/zelto-mcp", R"(      "command": "/opt/My Apps/zelto-mcp")", R"("/opt/My Apps/zelto-mcp")"},
      {R"(/opt/a"b/zelto-mcp)", R"(      "command": "/opt/a\"b/zelto-mcp")", R"('/opt/a"b/zelto-mcp')"},
      {"/opt/$(id)/zelto-mcp", R"(      "command": "/opt/$(id)/zelto-mcp")", "'/opt/$(id)/zelto-mcp'"},
      {"/opt/it's/zelto-mcp", R"(      "command": "/opt/it's/zelto-mcp")", R"("/opt/it's/zelto-mcp")"},
      {R"(/opt/a\b/zelto-mcp)", R"(      "command": "/opt/a\\b/zelto-mcp")", R"('/opt/a\b/zelto-mcp')"},
      {"/opt/`id`/it's!", R"(      "command": "/opt/`id`/it's!")", R"('/opt/`id`/it'\''s!')"},
      {"/opt/a\nb\t\x01/zelto-mcp", R"(      "command": "/opt/a\nb\t\u0001/zelto-mcp")", "'/opt/a\nb\t\x01/zelto-mcp'"},
      {"/opt/Zélto/zelto-mcp", R"(      "command": "/opt/Zélto/zelto-mcp")", R"("/opt/Zélto/zelto-mcp")"},
  };
  return table;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::string::size_type start = 0;
  while (true) {
    const auto end = text.find('\n', start);
    result.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return result;
    start = end + 1;
  }
}

TEST(ToolServerRegistrationTests, AnOrdinaryPathGivesTheSevenLinesAsWritten) {
  EXPECT_EQ(toolServerConfiguration("/usr/bin/zelto-mcp"),
            "{\n  \"mcpServers\": {\n    \"zelto\": {\n      \"command\": \"/usr/bin/zelto-mcp\"\n    }\n  }\n}");
  EXPECT_EQ(toolServerCommand("/usr/bin/zelto-mcp"), R"(claude mcp add --scope user zelto -- "/usr/bin/zelto-mcp")");
}

TEST(ToolServerRegistrationTests, EveryPathStaysValidJsonAndOneShellWord) {
  for (const Row& row : rows()) {
    SCOPED_TRACE(row.path);
    const std::string configuration = toolServerConfiguration(row.path);
    const std::vector<std::string> configurationLines = lines(configuration);
    ASSERT_EQ(configurationLines.size(), 7u);
    EXPECT_EQ(configurationLines[3], row.commandLine);
    EXPECT_EQ(configurationLines[6], "}");
    const nlohmann::json parsed = nlohmann::json::parse(configuration);
    EXPECT_EQ(parsed.at("mcpServers").at("zelto").at("command").get<std::string>(), row.path);
    EXPECT_EQ(parsed.size(), 1u);

    EXPECT_EQ(toolServerCommand(row.path), "claude mcp add --scope user zelto -- " + row.shellArgument);
  }
}

}  // namespace zelto::toolServerRegistrationTests
