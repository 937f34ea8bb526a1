#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ZeltoIntelligence/LanguageModels/GenerationSchema.hpp"
#include "ZeltoIntelligence/RemoteModel/ClaudeExecutor.hpp"
#include "ZeltoIntelligence/Support/MessageService.hpp"
#include "ZeltoIntelligence/Support/RemoteModelFixtures.hpp"

namespace zelto {
namespace claudeExecutorRequestTests {

using nlohmann::json;
using namespace zelto::testing;

// What the service received for one turn.
struct RecordedTurn {
  json request;  // method, path, headers, body text
  json body;
};

// Sends each request as one turn to one service and returns what it recorded, in order.
std::vector<RecordedTurn> recordTurns(const std::vector<LanguageModelRequest>& requests) {
  MessageService service(json::array({serviceReply(json::array({textBlock("ok")}))}));
  ClaudeExecutor executor(remoteConfiguration(service.url()));
  for (const LanguageModelRequest& request : requests) {
    LanguageModelChannel channel;
    executor.respond(request, channel);
  }
  const std::vector<json> received = service.requests();
  if (received.size() != requests.size()) throw std::runtime_error("expected one request per turn");
  std::vector<RecordedTurn> turns;
  for (const json& request : received) turns.push_back({request, json::parse(request["body"].get<std::string>())});
  return turns;
}

RecordedTurn recordTurn(const LanguageModelRequest& request) { return recordTurns({request}).front(); }

Transcript::ToolDefinition lookupTool(const std::string& name = "lookupReferenceTable") {
  return {name, "Donne une cote de référence.",
          GenerationSchema::object("Arguments", "", {{"size", "Taille de vis", GenerationSchema::stringChoice({"M3"})}})
              .jsonSchema()
              .jsonString()};
}

json userText(const std::string& text) {
  return {{"role", "user"}, {"content", json::array({{{"type", "text"}, {"text", text}}})}};
}
json assistantText(const std::string& text) {
  return {{"role", "assistant"}, {"content", json::array({{{"type", "text"}, {"text", text}}})}};
}

struct ConversationCase {
  const char* name;
  std::vector<Transcript::Entry> entries;
  std::optional<std::string> system;
  json messages;
};

TEST(ClaudeExecutorRequestTests, TranscriptBecomesSystemTextAndAlternatingMessages) {
  const std::vector<ConversationCase> cases{
      {"instructions, prompt, response, prompt",
       {instructions({text("Réponds en français.")}), Transcript::Prompt{{text("Un bac")}},
        Transcript::Response{{text("Quelle taille ?")}}, Transcript::Prompt{{text("3 x 2")}}},
       "Réponds en français.",
       json::array({userText("Un bac"), assistantText("Quelle taille ?"), userText("3 x 2")})},
      {"two prompts in a row share one user message",
       {Transcript::Prompt{{text("Un bac")}}, Transcript::Prompt{{text("en PETG")}}},
       std::nullopt,
       json::array({{{"role", "user"},
                     {"content", json::array({{{"type", "text"}, {"text", "Un bac"}},
                                              {{"type", "text"}, {"text", "en PETG"}}})}}})},
      {"a conversation opening with the model is opened by the user",
       {Transcript::Response{{text("Voici le bac.")}}, Transcript::Prompt{{text("Plus haut")}}},
       std::nullopt,
       json::array({userText("(suite de la conversation)"), assistantText("Voici le bac."), userText("Plus haut")})},
      {"empty texts add nothing, segments join with a line feed, instructions with a blank line",
       {instructions({text("Règle 1"), Transcript::StructuredSegment{"Schéma", R"({"a":1})"}}),
        instructions({text("")}), instructions({text("Règle 2")}), Transcript::Prompt{{text("")}},
        Transcript::Prompt{{text("Un crochet")}}},
       "Règle 1\n{\"a\":1}\n\nRègle 2",
       json::array({userText("Un crochet")})},
  };
  std::vector<LanguageModelRequest> requests;
  for (const ConversationCase& example : cases) requests.push_back(requestWith(example.entries));
  const std::vector<RecordedTurn> turns = recordTurns(requests);
  for (std::size_t index = 0; index < cases.size(); ++index) {
    const ConversationCase& example = cases[index];
    SCOPED_TRACE(example.name);
    const json& body = turns[index].body;
    EXPECT_EQ(body["messages"], example.messages);
    if (example.system) {
      EXPECT_EQ(body["system"], *example.system);
    } else {
      EXPECT_FALSE(body.contains("system"));
    }
  }
}

TEST(ClaudeExecutorRequestTests, BodyHoldsTheServiceFieldsInSortedOrderAndNothingElse) {
  LanguageModelRequest request =
      requestWith({instructions({text("Sois bref.")}), Transcript::Prompt{{text("Un bac")}}});
  request.options.temperature = 0.0;  // not forwarded
  request.options.maximumResponseTokens = 50;
  const RecordedTurn turn = recordTurn(request);

  EXPECT_EQ(turn.body, json({{"model", "claude-test"},
                             {"max_tokens", 16000},
                             {"fallbacks", "default"},
                             {"system", "Sois bref."},
                             {"messages", json::array({userText("Un bac")})},
                             {"output_config", {{"effort", "medium"}}}}));
  const std::string text = turn.request["body"];
  std::size_t previous = 0;
  for (const char* key :
       {"\"fallbacks\"", "\"max_tokens\"", "\"messages\"", "\"model\"", "\"output_config\"", "\"system\""}) {
    const std::size_t position = text.find(key);
    ASSERT_NE(position, std::string::npos) << key;
    EXPECT_GT(position, previous) << key;
    previous = position;
  }
  EXPECT_EQ(text.find("max_tokens\":16000,"), text.find("max_tokens")) << "written as a whole number";
}

TEST(ClaudeExecutorRequestTests, RequestIsAPostWithTheFourHeadersInOrder) {
  const RecordedTurn turn = recordTurn(requestWith({Transcript::Prompt{{text("Un bac")}}}));
  EXPECT_EQ(turn.request["method"], "POST");
  EXPECT_EQ(turn.request["path"], "/v1/messages");
  std::vector<std::pair<std::string, std::string>> serviceHeaders;
  for (const json& header : turn.request["headers"]) {
    std::string name = header[0];
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name == "content-type" || name == "x-api-key" || name.starts_with("anthropic-")) {
      serviceHeaders.emplace_back(name, header[1]);
    }
  }
  const std::vector<std::pair<std::string, std::string>> expected{
      {"content-type", "application/json"},
      {"x-api-key", "sk-test"},
      {"anthropic-version", "2023-06-01"},
      {"anthropic-beta", "server-side-fallback-2026-07-01"}};
  EXPECT_EQ(serviceHeaders, expected);
}

TEST(ClaudeExecutorRequestTests, ToolCallsAndOutputsTravelAsToolBlocksOnlyWhenToolsAreOffered) {
  const std::vector<Transcript::Entry> exchange{
      Transcript::Prompt{{text("Une équerre M3")}},
      Transcript::ToolCalls{{{"toolu_1", "lookupReferenceTable", R"({"size":"M3","table":"clearanceHole"})"},
                             {"toolu_2", "lookupReferenceTable", "{pas du JSON"}}},
      Transcript::ToolOutput{"toolu_1", "lookupReferenceTable", {text("3,4 mm")}},
      Transcript::ToolOutput{"toolu_2", "lookupReferenceTable", {text("Taille inconnue.")}},
  };

  LanguageModelRequest offered = requestWith(exchange);
  offered.enabledTools = {lookupTool()};
  const std::vector<RecordedTurn> turns = recordTurns({offered, requestWith(exchange)});
  const json& withTools = turns[0].body;
  ASSERT_EQ(withTools["messages"].size(), 3u);
  EXPECT_EQ(withTools["messages"][1],
            json({{"role", "assistant"},
                  {"content", json::array({{{"type", "tool_use"},
                                            {"id", "toolu_1"},
                                            {"name", "lookupReferenceTable"},
                                            {"input", {{"size", "M3"}, {"table", "clearanceHole"}}}},
                                           {{"type", "tool_use"},
                                            {"id", "toolu_2"},
                                            {"name", "lookupReferenceTable"},
                                            {"input", json::object()}}})}}));
  EXPECT_EQ(
      withTools["messages"][2],
      json({{"role", "user"},
            {"content",
             json::array({{{"type", "tool_result"}, {"tool_use_id", "toolu_1"}, {"content", "3,4 mm"}},
                          {{"type", "tool_result"}, {"tool_use_id", "toolu_2"}, {"content", "Taille inconnue."}}})}}));

  const json& withoutTools = turns[1].body;
  EXPECT_FALSE(withoutTools.contains("tools"));
  ASSERT_EQ(withoutTools["messages"].size(), 3u);
  EXPECT_EQ(withoutTools["messages"][1]["content"][0]["text"],
            R"(Appel de l'outil lookupReferenceTable : {"size":"M3","table":"clearanceHole"})");
  EXPECT_EQ(withoutTools["messages"][1]["content"][1]["text"], "Appel de l'outil lookupReferenceTable : {pas du JSON");
  EXPECT_EQ(withoutTools["messages"][2]["content"][0]["text"], "Résultat de l'outil lookupReferenceTable : 3,4 mm");
}

TEST(ClaudeExecutorRequestTests, ToolsAreTheEnabledOnesThenThoseOfTheInstructionsOnceEach) {
  LanguageModelRequest request =
      requestWith({instructions({text("Règles")}, {lookupTool("b"), lookupTool("a")}),
                   instructions({}, {lookupTool("c"), lookupTool("b")}), Transcript::Prompt{{text("Une vis")}}});
  request.enabledTools = {lookupTool("a")};
  const json body = recordTurn(request).body;
  std::vector<std::string> names;
  for (const json& tool : body["tools"]) names.push_back(tool["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(body["tools"][0]["description"], "Donne une cote de référence.");
  EXPECT_EQ(body["tools"][0]["input_schema"],
            json({{"type", "object"},
                  {"properties", {{"size", {{"type", "string"}, {"enum", {"M3"}}, {"description", "Taille de vis"}}}}},
                  {"required", {"size"}},
                  {"additionalProperties", false}}));
}

TEST(ClaudeExecutorRequestTests, OutputSchemaGoesConvertedIntoTheOutputFormat) {
  LanguageModelRequest request = requestWith({Transcript::Prompt{{text("Un bac")}}});
  request.outputSchema =
      GenerationSchema::object("Valeurs", "Les valeurs du bac.",
                               {{"largeur", "Largeur en mm", GenerationSchema::number(1, 10)},
                                {"cases", "", GenerationSchema::array(GenerationSchema::integer(0), 1, 4)}});
  const json body = recordTurn(request).body;
  EXPECT_EQ(
      body["output_config"],
      json({{"effort", "medium"},
            {"format",
             {{"type", "json_schema"},
              {"schema",
               {{"type", "object"},
                {"description", "Les valeurs du bac."},
                {"properties",
                 {{"largeur", {{"type", "number"}, {"description", "Largeur en mm Entre 1 et 10."}}},
                  {"cases", {{"type", "array"}, {"items", {{"type", "integer"}, {"description", "Au moins 0."}}}}}}},
                {"required", {"largeur", "cases"}},
                {"additionalProperties", false}}}}}}));
}

TEST(ClaudeExecutorRequestTests, ToolSchemaThatIsNotJSONEndsTheTurnBeforeAnythingIsSent) {
  MessageService service(json::array({serviceReply(json::array({textBlock("ok")}))}));
  ClaudeExecutor executor(remoteConfiguration(service.url()));
  LanguageModelRequest request = requestWith({Transcript::Prompt{{text("Un bac")}}});
  request.enabledTools = {{"cassé", "", "{pas un schéma"}};
  LanguageModelChannel channel;
  EXPECT_ANY_THROW(executor.respond(request, channel));
  EXPECT_TRUE(service.requests().empty());
}

}  // namespace claudeExecutorRequestTests
}  // namespace zelto
