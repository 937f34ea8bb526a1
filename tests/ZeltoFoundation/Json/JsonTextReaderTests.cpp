#include "ZeltoFoundation/Json/JsonTextReader.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/JSON.hpp"

namespace zelto {
namespace jsonTextReaderTests {

JSON read(std::string_view text) { return readJsonText(text, 512); }

TEST(JsonTextReaderTests, UnicodeEscapesReadAsScalarsAndLoneSurrogatesAsReplacementCharacters) {
  const struct {
    std::string_view text;
    std::string_view read;
  } cases[] = {
      {R"("a\ud800b")",
       "a\xEF\xBF\xBD"
       "b"},
      {R"("\udc00")", "\xEF\xBF\xBD"},
      {R"("x\ud800")", "x\xEF\xBF\xBD"},
      {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
      {R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80"},
      {R"("\ud800\u0041")",
       "\xEF\xBF\xBD"
       "A"},
      {R"("\ud800\ud800\udc00")", "\xEF\xBF\xBD\xF0\x90\x80\x80"},
      {R"("\ude00\ud83d")", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {R"("\u00e9\u0000!")", std::string_view("\xC3\xA9\0!", 4)},
  };
  for (const auto& c : cases) {
    const JSON value = read(c.text);
    ASSERT_NE(value.string(), nullptr) << c.text;
    EXPECT_EQ(*value.string(), c.read) << c.text;
  }
  const JSON key = read(R"({"\ud800":1})");
  EXPECT_NE(key["\xEF\xBF\xBD"], nullptr);
}

TEST(JsonTextReaderTests, NumbersBelowTheSmallestDoubleReadAsZeroAndAboveTheLargestFail) {
  for (const std::string_view text : {"1e-400", "-1e-400", "0.0000000000000000000001e-320", "0e999999999999999999"}) {
    EXPECT_EQ(read(text).jsonString(), "0") << text;
  }
  for (const std::string_view text : {"1e309", "-1e309", "0.001e312", "123456789e99999999999999999999"}) {
    EXPECT_THROW((void)read(text), DecodingError) << text;
  }
  EXPECT_EQ(read("1.7976931348623157e308").number(), std::numeric_limits<double>::max());
  EXPECT_EQ(read("5e-324").number(), std::numeric_limits<double>::denorm_min());
}

// Walks every array of a value: each is allocated once at its final size.
void expectExactCapacities(const JSON& value) {
  if (const JSON::Array* elements = value.array()) {
    EXPECT_EQ(elements->capacity(), elements->size()) << value.jsonString();
    for (const JSON& element : *elements) expectExactCapacities(element);
  } else if (const JSON::Object* members = value.object()) {
    for (const auto& [key, member] : *members) expectExactCapacities(member);
  }
}

TEST(JsonTextReaderTests, ArraysAreReadAtTheirFinalSize) {
  const JSON value = read(R"([[1, 2 ,3],[],[{"a":[1,2],"b,":"]"},"x,y]\"[",[[ ]],true],-4e2,"\\",[null]])");
  EXPECT_EQ(value.array()->size(), 6u);
  expectExactCapacities(value);
}

// The library's reading of the same text, as a value of ours.
JSON fromLibrary(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::boolean:
      return JSON(value.get<bool>());
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return JSON(value.get<double>());
    case nlohmann::json::value_t::string:
      return JSON(value.get<std::string>());
    case nlohmann::json::value_t::array: {
      JSON::Array elements;
      for (const nlohmann::json& element : value) elements.push_back(fromLibrary(element));
      return JSON(std::move(elements));
    }
    case nlohmann::json::value_t::object: {
      JSON::Object members;
      for (const auto& [key, member] : value.items()) members.emplace(key, fromLibrary(member));
      return JSON(std::move(members));
    }
    default:
      return JSON();
  }
}

// Outside lone surrogates, which the library refuses, both readings accept the same texts and
// give the same values.
TEST(JsonTextReaderTests, ReadingAgreesWithTheLibraryOnMutatedTexts) {
  const std::string seeds[] = {
      R"({"a":[1,2.5e3,-0,true,null,"x\"y\u00e9\/\n"],"b":{"":{}},"a":false})",
      R"([[],[{}],-12.5E-3,0.1e+2,"\ud83d\ude00",1e-400,1.7976931348623157e308])",
      "\xEF\xBB\xBF {\"\xC3\xA9t\xC3\xA9\" : [ 1 , \"\xE2\x82\xAC\" ] }\r\n",
      R"("\b\f\t\r\u0000\u001F\\")",
  };
  const std::string alphabet = "{}[]\",:.-+eE0123456789tfnrulsa\\ \t\n\r\xC3\xA9\xFF\x01";
  std::mt19937 random(2026);
  const auto pick = [&](std::size_t count) { return static_cast<std::size_t>(random() % count); };
  std::size_t agreedValues = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string text = seeds[pick(std::size(seeds))];
    for (std::size_t edit = 0, edits = 1 + pick(3); edit < edits; ++edit) {
      const std::size_t at = pick(text.size() + 1);
      const char c = alphabet[pick(alphabet.size())];
      switch (pick(3)) {
        case 0:
          text.insert(at, 1, c);
          break;
        case 1:
          if (at < text.size()) text[at] = c;
          break;
        default:
          if (at < text.size()) text.erase(at, 1);
      }
    }
    std::optional<JSON> ours;
    try {
      ours = read(text);
    } catch (const DecodingError&) {
    }
    std::optional<JSON> library;
    try {
      library = fromLibrary(nlohmann::json::parse(text));
    } catch (const nlohmann::json::exception& error) {
      if (std::string_view(error.what()).find("surrogate") != std::string_view::npos) continue;
    }
    ASSERT_EQ(ours.has_value(), library.has_value()) << text;
    if (ours) {
      EXPECT_EQ(ours->jsonString(), library->jsonString()) << text;
      ++agreedValues;
    }
  }
  EXPECT_GT(agreedValues, 1000u) << "most mutations should stay JSON";
}

}  // namespace jsonTextReaderTests
}  // namespace zelto
