#include "ZeltoIntelligence/LanguageModels/Transcript.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "ZeltoFoundation/Json/DecodingError.hpp"

namespace zelto {
namespace transcriptTests {

Transcript fiveKinds() {
  return Transcript({
      Transcript::Instructions{{Transcript::TextSegment{"Tu es un assistant de conception."}},
                               {{"lookup", "Cherche une vis.", R"({"type":"object"})"}}},
      Transcript::Prompt{{Transcript::TextSegment{"Une boîte de 80 mm"},
                          Transcript::StructuredSegment{"Choice", R"({"type":"string"})"}}},
      Transcript::ToolCalls{{{"call-1", "lookup", R"({"size":"M3"})"}, {"call-2", "lookup", "{}"}}},
      Transcript::ToolOutput{"call-1", "lookup", {Transcript::TextSegment{"M3 : 5,5 mm"}}},
      Transcript::Response{{Transcript::StructuredSegment{"Choice", R"({"templateID":"box"})"}}},
  });
}

TEST(TranscriptTests, FiveKindsRoundTripThroughJsonText) {
  const Transcript transcript = fiveKinds();
  const nlohmann::json coded = transcript;
  const Transcript read = nlohmann::json::parse(coded.dump()).get<Transcript>();
  EXPECT_EQ(read, transcript);
  EXPECT_EQ(read.entries().size(), 5u);
  EXPECT_EQ(nlohmann::json(Transcript()).get<Transcript>(), Transcript());
}

TEST(TranscriptTests, EqualityIsByValueAndOrder) {
  Transcript changed = fiveKinds();
  changed.append(Transcript::Prompt{{Transcript::TextSegment{"Encore"}}});
  EXPECT_NE(changed, fiveKinds());
  const Transcript textNotStructure({Transcript::Response{{Transcript::TextSegment{R"({"templateID":"box"})"}}}});
  const Transcript structure(
      {Transcript::Response{{Transcript::StructuredSegment{"Choice", R"({"templateID":"box"})"}}}});
  EXPECT_NE(textNotStructure, structure);
}

TEST(TranscriptTests, MalformedCodedFormsFailWithDecodingErrors) {
  const struct {
    const char* name;
    const char* json;
    DecodingError::Kind kind;
  } cases[] = {
      {"unknown entry kind", R"({"version":1,"entries":[{"thought":{"segments":[]}}]})",
       DecodingError::Kind::typeMismatch},
      {"unknown segment kind", R"({"version":1,"entries":[{"prompt":{"segments":[{"image":{"content":"x"}}]}}]})",
       DecodingError::Kind::typeMismatch},
      {"two kinds in one entry", R"({"version":1,"entries":[{"prompt":{"segments":[]},"response":{"segments":[]}}]})",
       DecodingError::Kind::typeMismatch},
      {"missing entries", R"({"version":1})", DecodingError::Kind::keyNotFound},
      {"missing version", R"({"entries":[]})", DecodingError::Kind::keyNotFound},
      {"other version", R"({"version":2,"entries":[]})", DecodingError::Kind::dataCorrupted},
      {"tool call without id",
       R"({"version":1,"entries":[{"toolCalls":{"calls":[{"toolName":"t","arguments":"{}"}]}}]})",
       DecodingError::Kind::keyNotFound},
      {"entries not an array", R"({"version":1,"entries":{}})", DecodingError::Kind::typeMismatch},
      {"not an object", R"([])", DecodingError::Kind::typeMismatch},
      {"number as text", R"({"version":1,"entries":[{"prompt":{"segments":[{"text":{"content":3}}]}}]})",
       DecodingError::Kind::typeMismatch},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    try {
      (void)nlohmann::json::parse(testCase.json).get<Transcript>();
      ADD_FAILURE() << "read without error";
    } catch (const DecodingError& error) {
      EXPECT_EQ(error.kind(), testCase.kind) << error.what();
    }
  }
}

}  // namespace transcriptTests
}  // namespace zelto
