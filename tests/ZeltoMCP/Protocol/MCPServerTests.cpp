#include "ZeltoMCP/Protocol/MCPServer.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "ZeltoFoundation/Support/TemporaryFolder.hpp"
#include "ZeltoMCP/Support/FakeCatalogue.hpp"

namespace zelto {
namespace mCPServerTests {

constexpr std::string_view parseError =
    R"({"error":{"code":-32700,"message":"Parse error"},"id":null,"jsonrpc":"2.0"})";

std::string ping(std::string_view id) { return R"({"jsonrpc":"2.0","id":)" + std::string(id) + R"(,"method":"ping"})"; }

std::string pong(std::string_view id) { return R"({"id":)" + std::string(id) + R"(,"jsonrpc":"2.0","result":{}})"; }

std::string error(std::string_view id, int code, std::string_view message) {
  return R"({"error":{"code":)" + std::to_string(code) + R"(,"message":")" + std::string(message) + R"("},"id":)" +
         std::string(id) + R"(,"jsonrpc":"2.0"})";
}

std::string call(std::string_view params) {
  return R"({"jsonrpc":"2.0","id":5,"method":"tools/call","params":)" + std::string(params) + "}";
}

MCPServer fakeServer() { return MCPServer(fakes::fakeToolbox(), "1.2.3"); }

TEST(MCPServerTests, EachLineGetsItsExactReplyOrNone) {
  const std::optional<std::string> none;
  const struct {
    std::string line;
    std::optional<std::string> reply;
  } cases[] = {
      {"   ", none},
      {"", none},
      {"\t\xE2\x80\xA8\xC2\xA0 ", none},
      {R"({"jsonrpc":"2.0","id":1,"method":"ping"})", R"({"id":1,"jsonrpc":"2.0","result":{}})"},
      {"\x0B \xE2\x80\xA9" + ping("1") + "\xC2\x85\r\n", pong("1")},
      {R"({"id":1,"method":"ping"})", pong("1")},
      // Not a JSON object.
      {"[]", std::string(parseError)},
      {"5", std::string(parseError)},
      {"[" + ping("1") + "]", std::string(parseError)},
      {R"({"jsonrpc":"2.0","id":1,"method":"ping")", std::string(parseError)},
      {R"({"jsonrpc":"2.0","id":1e400,"method":"ping"})", std::string(parseError)},
      {std::string(100000, '[') + std::string(100000, ']'), std::string(parseError)},
      {"\xFF", std::string(parseError)},
      // JSON that no value can hold: the parse error, with the request's id when it can be read.
      {R"({"jsonrpc":"2.0","id":7,"method":"ping","params":{"x":1e400}})", error("7", -32700, "Parse error")},
      {R"({"id":"deep","method":"ping","params":)" + std::string(1000, '[') + std::string(1000, ']') + "}",
       error(R"("deep")", -32700, "Parse error")},
      {R"({"id":3,"method":"ping","id":4,"x":[-1e999]})", error("4", -32700, "Parse error")},
      {R"({"id":{"k":[1,"]"]},"x":1e999})", error(R"({"k":[1,"]"]})", -32700, "Parse error")},
      {R"({"\u0069d":8,"x":1e999})", error("8", -32700, "Parse error")},
      {R"({"params":{"id":7},"x":1e400})", std::string(parseError)},
      {R"({"id":7,"x":1e400)", std::string(parseError)},
      {R"({"id":7,"x":1e400,})", std::string(parseError)},
      {R"({"id":7,"x":[1e400}})", std::string(parseError)},
      {R"({"id":7,"x":"\q",1e400})", std::string(parseError)},
      {"\xEF\xBB\xBF" + ping("1"), pong("1")},
      {"\xEF\xBB\xBF{\"id\":7,\"x\":1e400}", error("7", -32700, "Parse error")},
      // An escaped lone surrogate is text like any other.
      {R"({"jsonrpc":"2.0","id":9,"method":"ping","params":{"t":"a\ud800b"}})", pong("9")},
      {R"({"id":1,"method":"\udfff"})", error("1", -32601, "Method not found: \xEF\xBF\xBD")},
      // Notifications and messages without a method get no reply.
      {R"({"method":"ping"})", none},
      {R"({"jsonrpc":"2.0","method":"notifications/initialized"})", none},
      {R"({"jsonrpc":"2.0","method":"notifications/cancelled","params":{"requestId":1}})", none},
      {R"({"jsonrpc":"2.0","id":1,"method":7})", none},
      {R"({"jsonrpc":"2.0","id":1,"result":{}})", none},
      // Ids come back as they were read.
      {ping(R"("x/y")"), pong(R"("x/y")")},
      {ping("2.0"), pong("2")},
      {ping("-0"), pong("0")},
      {ping("null"), pong("null")},
      {ping("true"), pong("true")},
      {ping("[1]"), pong("[1]")},
      {ping(R"({"k":1})"), pong(R"({"k":1})")},
      {ping("0.5"), pong("0.5")},
      // Errors.
      {R"({"jsonrpc":"2.0","id":1,"method":"resources/list"})", error("1", -32601, "Method not found: resources/list")},
      {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"\xFF\"}", error("1", -32601, "Method not found: \xEF\xBF\xBD")},
      {call(R"({"name":7})"), error("5", -32602, "Invalid params: name")},
      {call("[]"), error("5", -32602, "Invalid params: name")},
      {R"({"jsonrpc":"2.0","id":5,"method":"tools/call"})", error("5", -32602, "Invalid params: name")},
      {call(R"({"name":"nope"})"), error("5", -32602, "Unknown tool: nope")},
      {call(R"({"name":"List_templates"})"), error("5", -32602, "Unknown tool: List_templates")},
      // A result that cannot be written: the internal error, still with the request's id.
      {call(R"({"name":"describe_template","arguments":{"template_id":"shapes.unwritable"}})"),
       error("5", -32603, "Internal error")},
      {call(R"({"name":"describe_template","arguments":{"template_id":"boxes.empty"}})"),
       R"({"id":5,"jsonrpc":"2.0","result":{"content":[{"text":"Boîte vide (boxes.empty)\n","type":"text"}],)"
       R"("isError":false,"structuredContent":{"examples":[],"fields":[],"id":"boxes.empty","name":"Boîte vide",)"
       R"("summary":"Sans paramètre."}}})"},
  };
  const MCPServer server = fakeServer();
  for (const auto& c : cases) {
    EXPECT_EQ(server.handle(c.line), c.reply) << c.line.substr(0, 80);
  }
}

// Texts that JSON writes six bytes for each byte, "\u0001", so that an echo grows as much as it can.
std::string controls(std::size_t count, std::string tag = {}) { return tag + std::string(count, '\x01'); }

TEST(MCPServerTests, NoReplyToAToolsLargestArgumentsExceedsOneMebibyte) {
  testing::TemporaryFolder inbox;
  const MCPServer server(std::make_shared<const ZeltoToolbox>(
                             ZeltoToolbox::Environment{
                                 .outputFolder = inbox.path(),
                                 .currentPart = std::nullopt,
                                 .printProfile = std::nullopt,
                                 .open = [](const std::filesystem::path&) { return false; },
                                 .generator = "Zelto 1.0",
                                 .now = nullptr,
                             },
                             fakes::fakeCatalogue()),
                         "1.2.3");
  const std::size_t longest = 400'000;  // 2.4 MB escaped: an echo of it whole would pass the bound
  const std::string title = controls(ZeltoToolbox::maximumTitleBytes);
  JSON::Object unknownKeys;
  for (int index = 0; index < 300; ++index) {
    unknownKeys.emplace(controls(1100, std::to_string(index)), 0);
  }
  std::string ignoredElements = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40mm" height="30mm" )"
                                R"(viewBox="0 0 40 30"><rect width="40" height="30"/>)";
  for (int index = 0; ignoredElements.size() < 1'000'000; ++index) {
    ignoredElements += "<x" + std::to_string(index) + std::string(3000, 'x') + "/>";
  }
  ignoredElements += "</svg>";
  const std::string longUnit = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40)" + std::string(1'000'000, 'q') +
                               R"(" height="30mm"><rect width="40" height="30"/></svg>)";
  const JSON box = JSON::Object{{"operation", "box"}, {"width", 20}, {"depth", 20}, {"height", 5}};
  // Each call with a text its reply shows, so that the reply is the one the arguments aim at.
  const struct {
    std::string tool;
    JSON arguments;
    std::string shows;
  } calls[] = {
      {"list_templates", JSON::Object{}, "storage.batteries"},
      {"describe_template", JSON::Object{{"template_id", controls(longest)}}, "Unknown template"},
      {"create_part", JSON::Object{{"template_id", controls(longest)}}, "Unknown template"},
      {"create_part", JSON::Object{{"template_id", "bricks.sampler"}, {"parameters", unknownKeys}}, "and 250 more."},
      {"create_part", JSON::Object{{"template_id", "bricks.sampler"}, {"parameters", JSON::Object{}}, {"title", title}},
       "Created "},
      {"create_part", JSON::Object{{"template_id", "bricks.sampler"}, {"title", controls(longest)}}, "title is "},
      {"create_recipe", JSON::Object{{"recipe", JSON::Object{{"title", title}, {"steps", JSON::Array{box}}}}},
       "Created "},
      {"create_recipe",
       JSON::Object{{"recipe", JSON::Object{{"title", controls(longest)}, {"steps", JSON::Array{box}}}}}, "title is "},
      {"get_open_part", JSON::Object{}, "No part is shared."},
      {"lookup_reference", JSON::Object{{"table", controls(longest / 2)}, {"size", controls(longest / 2)}},
       "\"isError\":true"},
      {"import_profile", JSON::Object{{"content", ignoredElements}, {"height", 2}, {"title", title}},
       "Ignored elements without usable geometry: "},
      {"import_profile", JSON::Object{{"content", longUnit}, {"height", 2}}, "unsupported unit"},
      {controls(longest), JSON::Object{}, "Unknown tool: "},
  };
  for (const auto& c : calls) {
    const std::string line = call(JSON(JSON::Object{{"name", c.tool}, {"arguments", c.arguments}}).jsonString());
    ASSERT_LE(line.size(), MCPServer::maximumLineLength) << c.tool.substr(0, 20);
    const std::optional<std::string> reply = server.handle(line);
    ASSERT_TRUE(reply.has_value());
    EXPECT_LE(reply->size(), std::size_t{1} << 20) << c.tool.substr(0, 20) << ": " << reply->substr(0, 200);
    EXPECT_NE(reply->find(c.shows), std::string::npos) << c.tool.substr(0, 20) << ": " << reply->substr(0, 300);
  }
  const std::string method = R"({"jsonrpc":"2.0","id":1,"method":")" + std::string(longest, 'm') + R"("})";
  const std::optional<std::string> unknownMethod = server.handle(method);
  ASSERT_TRUE(unknownMethod.has_value());
  EXPECT_LE(unknownMethod->size(), std::size_t{1} << 20);
  EXPECT_NE(unknownMethod->find("Method not found: mmm"), std::string::npos);
}

// Records the calls that reach it and answers each with the same result.
class RecordingToolbox : public ZeltoToolbox {
 public:
  RecordingToolbox() : ZeltoToolbox(fakes::fakeEnvironment(), {}) {}

  ToolResult call(std::string_view name, const JSON& arguments) const override {
    calls.emplace_back(std::string(name), arguments);
    return ToolResult("done", JSON::Array{1}, false);
  }

  mutable std::vector<std::pair<std::string, JSON>> calls;
};

TEST(MCPServerTests, ToolCallsReachTheToolboxWithTheirArgumentsUnchanged) {
  const struct {
    std::string params;
    std::optional<std::pair<std::string, JSON>> received;
  } cases[] = {
      {R"({"name":"create_part"})", std::pair{std::string("create_part"), JSON(JSON::Object{})}},
      {R"({"name":"lookup_reference","arguments":[1,"M3"]})",
       std::pair{std::string("lookup_reference"), JSON(JSON::Array{1, "M3"})}},
      {R"({"name":"get_open_part","arguments":null})", std::pair{std::string("get_open_part"), JSON()}},
      {R"({"name":"nope","arguments":{}})", std::nullopt},
      {R"({"name":"Create_part"})", std::nullopt},
      {R"({"arguments":{}})", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto toolbox = std::make_shared<RecordingToolbox>();
    const std::optional<std::string> reply = MCPServer(toolbox, "1").handle(call(c.params));
    if (c.received) {
      ASSERT_EQ(toolbox->calls.size(), 1u) << c.params;
      EXPECT_EQ(toolbox->calls.front(), *c.received) << c.params;
      EXPECT_EQ(reply, R"({"id":5,"jsonrpc":"2.0","result":{"content":[{"text":"done","type":"text"}],)"
                       R"("isError":false,"structuredContent":[1]}})");
    } else {
      EXPECT_TRUE(toolbox->calls.empty()) << c.params;
    }
  }
}

TEST(MCPServerTests, InitializeAnswersASupportedVersionAndTheServersDescription) {
  const struct {
    std::string params;
    std::string version;
  } cases[] = {
      {R"(,"params":{"protocolVersion":"2025-03-26","capabilities":{}})", "2025-03-26"},
      {R"(,"params":{"protocolVersion":"2024-11-05"})", "2024-11-05"},
      {R"(,"params":{"protocolVersion":"1999-01-01"})", "2025-11-25"},
      {R"(,"params":{"protocolVersion":20250326})", "2025-11-25"},
      {R"(,"params":[])", "2025-11-25"},
      {"", "2025-11-25"},
  };
  const MCPServer server = fakeServer();
  for (const auto& c : cases) {
    const std::optional<std::string> reply =
        server.handle(R"({"jsonrpc":"2.0","id":0,"method":"initialize")" + c.params + "}");
    ASSERT_TRUE(reply) << c.params;
    const JSON answer = JSON::parse(*reply);
    const JSON& result = *answer["result"];
    EXPECT_EQ(*result["protocolVersion"], JSON(c.version)) << c.params;
    EXPECT_EQ(result["capabilities"]->jsonString(), R"({"tools":{"listChanged":false}})");
    EXPECT_EQ(result["serverInfo"]->jsonString(), R"({"name":"zelto","title":"Zelto","version":"1.2.3"})");
    EXPECT_EQ(*result["instructions"], JSON(ZeltoToolbox::instructions));
    EXPECT_EQ(result.object()->size(), 4u);
  }
}

TEST(MCPServerTests, ToolsAreListedWithoutInitialization) {
  const std::optional<std::string> reply = fakeServer().handle(R"({"jsonrpc":"2.0","id":"a","method":"tools/list"})");
  ASSERT_TRUE(reply);
  const JSON answer = JSON::parse(*reply);
  EXPECT_EQ(*answer["id"], JSON("a"));
  EXPECT_EQ(*answer["result"], JSON(JSON::Object{{"tools", fakes::fakeToolbox()->tools()}}));
}

// What `run` writes for an input written into a pipe, piece by piece, by another thread.
std::string runOver(const std::vector<std::string>& pieces) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) throw std::runtime_error("pipe");
  std::thread writer([&pieces, end = pipeEnds[1]] {
    for (const std::string& piece : pieces) {
      std::string_view rest = piece;
      while (!rest.empty()) {
        const ssize_t written = ::write(end, rest.data(), rest.size());
        if (written <= 0) break;
        rest.remove_prefix(static_cast<std::size_t>(written));
      }
    }
    ::close(end);
  });
  std::FILE* output = std::tmpfile();
  fakeServer().run(pipeEnds[0], ::fileno(output));
  writer.join();
  ::close(pipeEnds[0]);
  std::rewind(output);
  std::string written;
  for (int c = std::fgetc(output); c != EOF; c = std::fgetc(output)) written += static_cast<char>(c);
  std::fclose(output);
  return written;
}

TEST(MCPServerTests, RunAnswersEachLineOfItsInputInOrder) {
  const std::string hugeLine = "[\"" + std::string(std::size_t{17} << 20, 'a') + "\"]\n";
  const std::string hugeRequest =
      R"({"jsonrpc":"2.0","id":9,"method":"tools/call","params":{"name":"import_profile","arguments":{"content":")" +
      std::string(std::size_t{17} << 20, 'a') + "\"}}}\n";
  const struct {
    std::vector<std::string> pieces;
    std::string output;
  } cases[] = {
      {{ping("1") + "\r", "\n" + ping("2") + "\n"}, pong("1") + "\n" + pong("2") + "\n"},
      {{ping("1") + "\r" + ping("2") + "\r"}, pong("1") + "\n" + pong("2") + "\n"},
      {{ping("1") + "\n\n   \n" + R"({"method":"ping"})" + "\n" + ping("2")}, pong("1") + "\n" + pong("2") + "\n"},
      {{hugeLine, ping("3") + "\n"}, std::string(parseError) + "\n" + pong("3") + "\n"},
      {{hugeRequest, ping("3") + "\n"}, error("9", -32700, "Parse error") + "\n" + pong("3") + "\n"},
      {{"[]\n", "{\"id\":1,\"method\":\"\xFF\"}\n"},
       std::string(parseError) + "\n" + error("1", -32601, "Method not found: \xEF\xBF\xBD") + "\n"},
      {{}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(runOver(c.pieces), c.output) << (c.pieces.empty() ? "" : c.pieces.front().substr(0, 60));
  }
}

TEST(MCPServerTests, ALineTooLongToReadIsAnsweredWithTheIdItsFirstBytesName) {
  const struct {
    std::string prefix;
    std::string id;
  } cases[] = {
      {R"({"jsonrpc":"2.0","id":9,"method":"tools/call","params":{"arguments":{"content":"abc)", "9"},
      {R"( {"id" : "x/y" , "method":"ping","params":[1,)", R"("x/y")"},
      {R"({"id":3,"id":[4,{"k":null}],"x":{"y":[)", R"([4,{"k":null}])"},
      {R"({"id":12,)", "12"},
      {R"({"id":12)", "null"},  // the number may go on
      {R"({"id":"ab)", "null"},
      {R"({"id":[1,2)", "null"},
      {R"({"id":5,"bad" 1,"x":")", "null"},
      {R"([{"id":3},)", "null"},
      {R"({"id":3}{"id":4})", "null"},
      {"", "null"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MCPServer::overlongLineReply(c.prefix), error(c.id, -32700, "Parse error")) << c.prefix;
  }
}

TEST(MCPServerTests, RunFailsWhenItsInputCannotBeRead) {
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  ::close(pipeEnds[0]);
  // The write end of a pipe cannot be read from.
  EXPECT_THROW(fakeServer().run(pipeEnds[1], pipeEnds[1]), std::system_error);
  ::close(pipeEnds[1]);
}

// Seeded random and mutated requests: every line gets one reply or none, and a reply is one line
// of JSON that carries the protocol version and an id.
TEST(MCPServerTests, RandomAndMutatedLinesGetOneWellFormedReplyOrNone) {
  const std::vector<std::string> seeds = {
      ping("1"),
      R"({"jsonrpc":"2.0","id":2,"method":"initialize","params":{"protocolVersion":"2025-03-26"}})",
      call(R"({"name":"describe_template","arguments":{"template_id":"bricks.sampler"}})"),
      call(R"({"name":"list_templates","arguments":{}})"),
      call(R"({"name":"describe_template","arguments":{"template_id":"shapes.unwritable"}})"),
      R"({"jsonrpc":"2.0","method":"notifications/initialized"})",
      R"({"jsonrpc":"2.0","id":[{"a":null}],"method":"x\u0000\ud83d\ude00"})",
  };
  const std::string alphabet = "{}[]\":,0123456789.-+eE \t\r\ntruefalsnul\\u\x80\xC3\xA9\xFF\xE2\x80\xA8";
  const MCPServer server = fakeServer();
  std::mt19937 random(20240521);
  const auto below = [&random](std::size_t bound) {
    return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random);
  };
  for (int index = 0; index < 100000; ++index) {
    std::string line;
    if (index % 4 == 0) {
      const std::size_t length = below(64);
      for (std::size_t k = 0; k < length; ++k) line += alphabet[below(alphabet.size())];
    } else {
      line = seeds[below(seeds.size())];
      const std::size_t mutations = 1 + below(4);
      for (std::size_t k = 0; k < mutations && !line.empty(); ++k) {
        const std::size_t at = below(line.size());
        switch (below(4)) {
          case 0:
            line[at] = alphabet[below(alphabet.size())];
            break;
          case 1:
            line.insert(at, 1, alphabet[below(alphabet.size())]);
            break;
          case 2:
            line.erase(at, 1 + below(8));
            break;
          default:
            line.resize(at);
        }
      }
    }
    const std::optional<std::string> reply = server.handle(line);
    if (!reply) continue;
    ASSERT_EQ(reply->find_first_of("\r\n"), std::string::npos) << line;
    const JSON answer = JSON::parse(*reply);
    ASSERT_EQ(answer["jsonrpc"] != nullptr ? *answer["jsonrpc"] : JSON(), JSON("2.0")) << line;
    ASSERT_NE(answer["id"], nullptr) << line;
    ASSERT_NE(answer["result"] == nullptr, answer["error"] == nullptr) << line;
  }
}

}  // namespace mCPServerTests
}  // namespace zelto
