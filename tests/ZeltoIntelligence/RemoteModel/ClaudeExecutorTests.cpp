#include "ZeltoIntelligence/RemoteModel/ClaudeExecutor.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <nlohmann/json.hpp>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "ZeltoIntelligence/LanguageModels/CancellationError.hpp"
#include "ZeltoIntelligence/LanguageModels/LanguageModelError.hpp"
#include "ZeltoIntelligence/RemoteModel/ClaudeAPIError.hpp"
#include "ZeltoIntelligence/Support/MessageService.hpp"
#include "ZeltoIntelligence/Support/RemoteModelFixtures.hpp"

namespace zelto {
namespace claudeExecutorTests {

using nlohmann::json;
using namespace zelto::testing;

const LanguageModelRequest& simpleRequest() {
  static const LanguageModelRequest request = requestWith({Transcript::Prompt{{text("Un bac de 3 x 2")}}});
  return request;
}

void expectNothingSent(const LanguageModelChannel& channel) {
  EXPECT_EQ(channel.text(), "");
  EXPECT_TRUE(channel.toolCalls().empty());
  EXPECT_EQ(channel.usage().inputTokens, 0);
  EXPECT_EQ(channel.usage().outputTokens, 0);
}

json withUsage(json reply, json usage) {
  if (usage.is_null()) {
    reply["json"].erase("usage");
  } else {
    reply["json"]["usage"] = std::move(usage);
  }
  return reply;
}

struct ReplyCase {
  const char* name;
  json reply;
  std::string text;
  std::vector<Transcript::ToolCall> calls;
  LanguageModelChannel::Usage usage;
};

TEST(ClaudeExecutorTests, RepliesReachTheChannelAsTextOrToolCallsThenUsage) {
  constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
  const json toolUse = {{"type", "tool_use"}, {"id", "t1"}, {"name", "lookup"}, {"input", {{"size", "M3"}}}};
  const std::vector<ReplyCase> cases{
      {"two text blocks make one piece",
       serviceReply(json::array({textBlock("Bonjour "), textBlock("le monde")})),
       "Bonjour le monde",
       {},
       {12, 5, 3}},
      {"text beside a tool call is dropped",
       serviceReply(json::array({textBlock("Je regarde."), toolUse}), "tool_use"),
       "",
       {{"t1", "lookup", R"({"size":"M3"})"}},
       {12, 5, 3}},
      {"two tool calls keep their order",
       serviceReply(json::array({toolUse, {{"type", "tool_use"}, {"id", "t2"}, {"name", "other"}, {"input", {1, 2}}}}),
                    "tool_use"),
       "",
       {{"t1", "lookup", R"({"size":"M3"})"}, {"t2", "other", "[1,2]"}},
       {12, 5, 3}},
      {"a call without input gets {}, one without name is ignored",
       serviceReply(json::array({{{"type", "tool_use"}, {"id", "t1"}, {"name", "lookup"}},
                                 {{"type", "tool_use"}, {"id", "t2"}, {"input", json::object()}}}),
                    "tool_use"),
       "",
       {{"t1", "lookup", "{}"}},
       {12, 5, 3}},
      {"blocks of other shapes are skipped",
       serviceReply(json::array({1,
                                 {{"type", 5}},
                                 {{"type", "thinking"}, {"thinking", "…"}},
                                 {{"type", "text"}, {"text", 3}},
                                 textBlock("ok")})),
       "ok",
       {},
       {12, 5, 3}},
      {"an empty text is still sent", serviceReply(json::array()), "", {}, {12, 5, 3}},
      {"no usage counts zero", withUsage(serviceReply(json::array({textBlock("ok")})), nullptr), "ok", {}, {0, 0, 0}},
      {"usage that is not an object counts zero",
       withUsage(serviceReply(json::array({textBlock("ok")})), "beaucoup"),
       "ok",
       {},
       {0, 0, 0}},
      {"counts are truncated and clamped",
       withUsage(serviceReply(json::array({textBlock("ok")})),
                 {{"input_tokens", 12.9}, {"output_tokens", 1e30}, {"cache_read_input_tokens", "3"}}),
       "ok",
       {},
       {12, largest, 0}},
  };
  json replies = json::array();
  for (const ReplyCase& example : cases) replies.push_back(example.reply);
  MessageService service(replies);
  ClaudeExecutor executor(remoteConfiguration(service.url()));
  for (const ReplyCase& example : cases) {
    SCOPED_TRACE(example.name);
    LanguageModelChannel channel;
    executor.respond(simpleRequest(), channel);
    EXPECT_EQ(channel.text(), example.text);
    EXPECT_EQ(channel.toolCalls(), example.calls);
    if (example.calls.empty()) {
      EXPECT_EQ(channel.textTokenCount(), std::max<std::int64_t>(example.usage.outputTokens, 0));
    }
    EXPECT_EQ(channel.usage().inputTokens, example.usage.inputTokens);
    EXPECT_EQ(channel.usage().outputTokens, example.usage.outputTokens);
    EXPECT_EQ(channel.usage().cachedInputTokens, example.usage.cachedInputTokens);
  }
}

json statusReply(int status, json body = nullptr, json headers = json::array()) {
  json reply = {{"status", status}, {"headers", std::move(headers)}};
  if (body.is_string()) {
    reply["body"] = body;
  } else if (!body.is_null()) {
    reply["json"] = std::move(body);
  }
  return reply;
}

struct FailureCase {
  const char* name;
  json reply;
  ClaudeAPIError error;
};

TEST(ClaudeExecutorTests, FailedRepliesBecomeTheirErrorsAndSendNothing) {
  using Case = ClaudeAPIError::Case;
  const json serviceError = {{"type", "error"},
                             {"error", {{"type", "invalid_request_error"}, {"message", "trop long"}}}};
  const auto retryAfter = [](const char* name, const char* value) { return json::array({{name, value}}); };
  const std::vector<FailureCase> cases{
      {"cut at the ceiling",
       serviceReply(json::array({textBlock("Voici"), {{"type", "tool_use"}, {"id", "t"}, {"name", "n"}}}),
                    "max_tokens"),
       ClaudeAPIError::invalidResponse("réponse coupée au plafond de 16000 jetons")},
      {"a 200 that is not JSON", statusReply(200, "<html>bonjour</html>"),
       ClaudeAPIError::invalidResponse("JSON illisible")},
      {"content missing", statusReply(200, {{"stop_reason", "end_turn"}}),
       ClaudeAPIError::invalidResponse("JSON illisible")},
      {"content an object", statusReply(200, {{"content", {{"type", "text"}}}}),
       ClaudeAPIError::invalidResponse("JSON illisible")},
      {"400 with the service's message", statusReply(400, serviceError), ClaudeAPIError::invalidRequest("trop long")},
      {"400 with an empty body", statusReply(400), ClaudeAPIError::invalidRequest("HTTP 400")},
      {"400 with a message that is not text", statusReply(400, {{"error", {{"message", 7}}}}),
       ClaudeAPIError::invalidRequest("HTTP 400")},
      {"401", statusReply(401, serviceError), ClaudeAPIError(Case::authentication)},
      {"403", statusReply(403), ClaudeAPIError(Case::permission)},
      {"404", statusReply(404), ClaudeAPIError(Case::notFound)},
      {"429 after 30 s", statusReply(429, nullptr, retryAfter("Retry-After", "30")), ClaudeAPIError::rateLimited(30)},
      {"429 after 2.5 s", statusReply(429, nullptr, retryAfter("retry-after", "2.5")),
       ClaudeAPIError::rateLimited(2.5)},
      {"429 with a date", statusReply(429, nullptr, retryAfter("Retry-After", "Wed, 21 Oct 2026 07:28:00 GMT")),
       ClaudeAPIError::rateLimited(std::nullopt)},
      {"429 without delay", statusReply(429), ClaudeAPIError::rateLimited(std::nullopt)},
      {"302 is not followed", statusReply(302, nullptr, retryAfter("Location", "http://127.0.0.1:1/")),
       ClaudeAPIError::invalidRequest("HTTP 302")},
      {"304", statusReply(304), ClaudeAPIError::invalidRequest("HTTP 304")},
      {"500", statusReply(500, serviceError), ClaudeAPIError::server(500)},
      {"502", statusReply(502), ClaudeAPIError::server(502)},
      {"504", statusReply(504), ClaudeAPIError::server(504)},
      {"503", statusReply(503), ClaudeAPIError(Case::overloaded)},
      {"529", statusReply(529), ClaudeAPIError(Case::overloaded)},
  };
  json replies = json::array();
  for (const FailureCase& example : cases) replies.push_back(example.reply);
  MessageService service(replies);
  ClaudeExecutor executor(remoteConfiguration(service.url()));
  for (std::size_t index = 0; index < cases.size(); ++index) {
    const FailureCase& example = cases[index];
    SCOPED_TRACE(example.name);
    LanguageModelChannel channel;
    try {
      executor.respond(simpleRequest(), channel);
      ADD_FAILURE() << "the turn succeeded";
    } catch (const ClaudeAPIError& error) {
      EXPECT_EQ(error, example.error) << error.description();
    }
    expectNothingSent(channel);
    EXPECT_EQ(service.requests().size(), index + 1) << "sent once, never retried";
  }
}

TEST(ClaudeExecutorTests, RefusalIsTheFrameworkRefusalWithTheReplyText) {
  MessageService service(json::array({serviceReply(json::array({textBlock("Je ne peux pas.")}), "refusal")}));
  ClaudeExecutor executor(remoteConfiguration(service.url()));
  LanguageModelChannel channel;
  try {
    executor.respond(simpleRequest(), channel);
    ADD_FAILURE() << "the turn succeeded";
  } catch (const LanguageModelError& error) {
    EXPECT_EQ(error.kind(), LanguageModelError::Kind::refusal);
    EXPECT_EQ(error.explanation(), "Je ne peux pas.");
    EXPECT_EQ(error.debugDescription(), "Claude : refus");
  }
  expectNothingSent(channel);
}

TEST(ClaudeExecutorTests, RetryDelayIsTheWholeHeaderAsADecimalNumber) {
  const std::vector<std::pair<const char*, std::optional<double>>> cases{
      {"30", 30.0},          {"2.5", 2.5},          {"0", 0.0},
      {" 30", std::nullopt}, {"30s", std::nullopt}, {"", std::nullopt},
      {"-1", std::nullopt},  {"inf", std::nullopt}, {"Wed, 21 Oct 2026 07:28:00 GMT", std::nullopt},
  };
  for (const auto& [text, delay] : cases) EXPECT_EQ(ClaudeExecutor::retryDelay(text), delay) << text;
}

TEST(ClaudeExecutorTests, AClosedPortIsANetworkFailure) {
  ClaudeExecutor executor(remoteConfiguration("http://127.0.0.1:" + std::to_string(closedPort()) + "/v1/messages"));
  LanguageModelChannel channel;
  try {
    executor.respond(simpleRequest(), channel);
    ADD_FAILURE() << "the turn succeeded";
  } catch (const ClaudeAPIError& error) {
    EXPECT_EQ(error.errorCase(), ClaudeAPIError::Case::network);
    EXPECT_FALSE(error.message().empty());
  }
}

TEST(ClaudeExecutorTests, StopEndsATurnWhoseReplyIsHeld) {
  json held = serviceReply(json::array({textBlock("trop tard")}));
  held["delay"] = 60;
  MessageService service(json::array({held}));
  ClaudeExecutor executor(remoteConfiguration(service.url()));
  std::stop_source stop;
  std::jthread stopper([&stop] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    stop.request_stop();
  });
  LanguageModelChannel channel;
  // Were the stop not heard, the reply would arrive after a minute and the turn would succeed.
  EXPECT_THROW(executor.respond(simpleRequest(), channel, stop.get_token()), CancellationError);
  expectNothingSent(channel);
  EXPECT_EQ(service.requests().size(), 1u);
}

struct KeyCase {
  const char* name;
  std::string key;
  std::optional<std::string> sent;  // absent: refused before anything is sent
};

TEST(ClaudeExecutorTests, KeyIsSentTrimmedAndNeverWithCharactersThatCouldEndTheHeader) {
  const std::vector<KeyCase> cases{
      {"pasted with spaces and a line break", "  sk-test\n", "sk-test"},
      {"empty keys go out as they are", "", ""},
      {"a header smuggled in", "sk\r\nX-Evil: 1", std::nullopt},
      {"a lone line feed inside", "sk\ntest", std::nullopt},
      {"a letter outside ASCII", "sk-clé", std::nullopt},
  };
  MessageService service(json::array({serviceReply(json::array({textBlock("ok")}))}));
  for (const KeyCase& example : cases) {
    SCOPED_TRACE(example.name);
    ClaudeExecutor executor(remoteConfiguration(service.url(), example.key));
    LanguageModelChannel channel;
    const std::size_t received = service.requests().size();
    if (example.sent) {
      executor.respond(simpleRequest(), channel);
      const std::vector<json> requests = service.requests();
      ASSERT_EQ(requests.size(), received + 1);
      std::vector<std::string> keys;
      for (const json& header : requests.back()["headers"]) {
        if (header[0] == "x-api-key") keys.push_back(header[1]);
      }
      EXPECT_EQ(keys, std::vector<std::string>{*example.sent});
    } else {
      try {
        executor.respond(simpleRequest(), channel);
        ADD_FAILURE() << "the turn succeeded";
      } catch (const ClaudeAPIError& error) {
        EXPECT_EQ(error, ClaudeAPIError(ClaudeAPIError::Case::authentication));
      }
      EXPECT_EQ(service.requests().size(), received) << "nothing reached the service";
    }
  }
}

}  // namespace claudeExecutorTests
}  // namespace zelto
