#include "ZeltoIntelligence/LanguageModels/GeneratedContent.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace zelto {
namespace generatedContentTests {

TEST(GeneratedContentTests, IntegerReads) {
  constexpr auto largest = std::numeric_limits<std::int64_t>::max();
  constexpr auto smallest = std::numeric_limits<std::int64_t>::min();
  const struct {
    const char* json;
    std::optional<std::int64_t> expected;  // absent: a reading error naming "n"
  } cases[] = {
      {R"({"n":3})", 3},
      {R"({"n":3.0})", 3},
      {R"({"n":-7})", -7},
      {R"({"n":1e20})", largest},
      {R"({"n":-1e20})", smallest},
      {R"({"n":18446744073709551615})", largest},
      {R"({"n":9223372036854775807})", largest},
      {R"({"n":2.5})", std::nullopt},
      {R"({"n":"12"})", std::nullopt},
      {R"({"n":true})", std::nullopt},
      {R"({"n":null})", std::nullopt},
      {R"({"m":1})", std::nullopt},
      {R"([1])", std::nullopt},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.json);
    const GeneratedContent content = GeneratedContent::parse(testCase.json);
    if (testCase.expected) {
      EXPECT_EQ(content.integer("n"), *testCase.expected);
    } else {
      try {
        (void)content.integer("n");
        ADD_FAILURE() << "read without error";
      } catch (const GeneratedContent::ReadingError& error) {
        EXPECT_EQ(error.property(), "n");
        EXPECT_NE(std::string(error.what()).find("\"n\""), std::string::npos);
      }
    }
  }
}

TEST(GeneratedContentTests, TypedReadsRefuseOtherTypes) {
  const GeneratedContent content =
      GeneratedContent::parse(R"({"name":"boîte","size":12.5,"open":false,"items":[1,2]})");
  EXPECT_EQ(content.string("name"), "boîte");
  EXPECT_EQ(content.number("size"), 12.5);
  EXPECT_FALSE(content.boolean("open"));
  EXPECT_EQ(content.elements("items").size(), 2u);
  EXPECT_EQ(content.optionalString("missing"), std::nullopt);
  EXPECT_THROW((void)content.string("size"), GeneratedContent::ReadingError);
  EXPECT_THROW((void)content.number("name"), GeneratedContent::ReadingError);
  EXPECT_THROW((void)content.boolean("name"), GeneratedContent::ReadingError);
  EXPECT_THROW((void)content.elements("name"), GeneratedContent::ReadingError);
  EXPECT_THROW((void)content.optionalInteger("size"), GeneratedContent::ReadingError);
}

TEST(GeneratedContentTests, KeepsPropertyOrderWhenWritten) {
  const GeneratedContent content = GeneratedContent::parse(R"({"zeta":1,"alpha":{"b":2,"a":3}})");
  EXPECT_EQ(content.propertyNames(), (std::vector<std::string>{"zeta", "alpha"}));
  EXPECT_EQ(content.jsonString(), R"({"zeta":1,"alpha":{"b":2,"a":3}})");
}

TEST(GeneratedContentTests, MalformedRepliesFailWithTheirRawContent) {
  const std::string tooDeep = std::string(100, '[') + std::string(100, ']');
  const std::string tooLong = "\"" + std::string(GeneratedContent::maximumLength, 'a') + "\"";
  for (const std::string& reply : {std::string("Voici la réponse"), std::string(R"({"a":)"), std::string(""),
                                   std::string(R"({"a":1} trailing)"), tooDeep, tooLong}) {
    SCOPED_TRACE(reply.substr(0, 40));
    try {
      (void)GeneratedContent::parse(reply);
      ADD_FAILURE() << "parsed";
    } catch (const GeneratedContent::ParsingError& error) {
      EXPECT_FALSE(error.debugDescription().empty());
      EXPECT_EQ(error.rawContent().substr(0, 10), reply.substr(0, 10));
    }
  }
}

}  // namespace generatedContentTests
}  // namespace zelto
