#include "ZeltoFoundation/Json/JSON.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/EncodingError.hpp"

namespace zelto {
namespace jSONTests {

TEST(JSONTests, TextReadsAndWritesBackInTheSystemsForm) {
  const struct {
    std::string_view text;
    JSON::Case jsonCase;
    std::string_view written;
  } cases[] = {
      {"1.0", JSON::Case::number, "1"},
      {"-0.0", JSON::Case::number, "0"},
      {"1.5", JSON::Case::number, "1.5"},
      {"-3", JSON::Case::number, "-3"},
      {"999999999999999", JSON::Case::number, "999999999999999"},
      {"-999999999999999", JSON::Case::number, "-999999999999999"},
      {"1000000000000000", JSON::Case::number, "1e+15"},
      {"123456789012345678", JSON::Case::number, "1.2345678901234568e+17"},
      {"true", JSON::Case::bool_, "true"},
      {"\"true\"", JSON::Case::string, "\"true\""},
      {"null", JSON::Case::null, "null"},
      {"\"a\\/b\"", JSON::Case::string, "\"a/b\""},
      {"\"line\\nbreak\"", JSON::Case::string, "\"line\\nbreak\""},
      {" [1, 2.50, {}] ", JSON::Case::array, "[1,2.5,{}]"},
      {"{\"b\":1,\"a\":{\"\xC3\xA9\":0,\"z\":0,\"Z\":0}}", JSON::Case::object,
       "{\"a\":{\"Z\":0,\"z\":0,\"\xC3\xA9\":0},\"b\":1}"},
      {"{\"k\":1,\"k\":2}", JSON::Case::object, "{\"k\":2}"},
  };
  for (const auto& c : cases) {
    const JSON value = JSON::parse(c.text);
    EXPECT_EQ(value.jsonCase(), c.jsonCase) << c.text;
    EXPECT_EQ(value.jsonString(), c.written) << c.text;
  }
}

TEST(JSONTests, MembersAreWrittenSortedWhateverTheInsertionOrder) {
  JSON::Object first;
  first.emplace("zeta", 1);
  first.emplace("alpha", JSON::Array{JSON(), "x"});
  JSON::Object second;
  second.emplace("alpha", JSON::Array{JSON(), "x"});
  second.emplace("zeta", 1.0);
  EXPECT_EQ(JSON(first).jsonString(), "{\"alpha\":[null,\"x\"],\"zeta\":1}");
  EXPECT_EQ(JSON(first).jsonString(), JSON(second).jsonString());
}

TEST(JSONTests, UnwritableValuesFailToWrite) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const JSON cases[] = {
      JSON(nan),
      JSON(-inf),
      JSON(JSON::Array{1, JSON::Object{{"deep", inf}}}),
      JSON(std::string("\xFF")),
      JSON(JSON::Object{{"\xC3", 1}}),
  };
  for (const JSON& value : cases) {
    EXPECT_THROW((void)value.jsonString(), EncodingError);
  }
}

TEST(JSONTests, UnreadableTextFailsToRead) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::string cases[] = {"",       "{",          "[1,]",       "1e400",   "[-1e400]", "{\"a\" 1}", "\"\xFF\"",
                               "nul",    "01",         "1.",         "-",       ".5",       "+1",        "1 2",
                               "[1 2]",  "{\"a\":1,}", "\"\\ud80\"", "\"\\x\"", "\"a\tb\"", "\"open",    "{1:2}",
                               "[\"\\u", "truex",      "\xC3\xA9",   deep};
  for (const std::string& text : cases) {
    EXPECT_THROW((void)JSON::parse(text), DecodingError) << text.substr(0, 10);
  }
}

TEST(JSONTests, UnicodeEscapesReadAsScalarsAndLoneSurrogatesAsReplacementCharacters) {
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
    const JSON value = JSON::parse(c.text);
    ASSERT_NE(value.string(), nullptr) << c.text;
    EXPECT_EQ(*value.string(), c.read) << c.text;
  }
  const JSON key = JSON::parse(R"({"\ud800":1})");
  EXPECT_NE(key["\xEF\xBF\xBD"], nullptr);
}

TEST(JSONTests, NumbersBelowTheSmallestDoubleReadAsZeroAndAboveTheLargestFail) {
  for (const std::string_view text : {"1e-400", "-1e-400", "0.0000000000000000000001e-320", "0e999999999999999999"}) {
    EXPECT_EQ(JSON::parse(text).jsonString(), "0") << text;
  }
  for (const std::string_view text : {"1e309", "-1e309", "0.001e312", "123456789e99999999999999999999"}) {
    EXPECT_THROW((void)JSON::parse(text), DecodingError) << text;
  }
  EXPECT_EQ(JSON::parse("1.7976931348623157e308").number(), std::numeric_limits<double>::max());
  EXPECT_EQ(JSON::parse("5e-324").number(), std::numeric_limits<double>::denorm_min());
}

TEST(JSONTests, ControlCharactersAreWrittenAsEscapesAndOtherTextAsItIs) {
  const JSON value(std::string("\x01\x1F\x7F\b\f\r\t\"\\\xE2\x82\xAC", 12));
  EXPECT_EQ(value.jsonString(), "\"\\u0001\\u001f\x7F\\b\\f\\r\\t\\\"\\\\\xE2\x82\xAC\"");
  EXPECT_EQ(JSON::parse(value.jsonString()), value);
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

TEST(JSONTests, ArraysAreReadAtTheirFinalSize) {
  const JSON value = JSON::parse(R"([[1, 2 ,3],[],[{"a":[1,2],"b,":"]"},"x,y]\"[",[[ ]],true],-4e2,"\\",[null]])");
  EXPECT_EQ(value.array()->size(), 6u);
  expectExactCapacities(value);
}

TEST(JSONTests, CopiesAndMovesKeepEveryCase) {
  const JSON values[] = {
      JSON(),
      JSON(false),
      JSON(-2.5),
      JSON(""),
      JSON(std::string(100, 'x')),
      JSON::Array{},
      JSON::Object{},
      JSON::parse(R"([1,"deux",[3],{"k":null}])"),
      JSON::parse(R"({"a":{"b":[true]}})"),
  };
  for (const JSON& value : values) {
    const std::string text = value.jsonString();
    JSON copy = value;
    EXPECT_EQ(copy.jsonString(), text);
    JSON moved = std::move(copy);
    EXPECT_EQ(moved.jsonString(), text);
    for (const JSON& other : values) {
      JSON assigned = other;
      assigned = value;
      EXPECT_EQ(assigned.jsonString(), text);
      assigned = JSON(other);
      EXPECT_EQ(assigned, other);
    }
    JSON& alias = moved;
    moved = alias;
    EXPECT_EQ(moved.jsonString(), text);
  }
  // Small enough that a line of many tiny values costs little more than its text.
  EXPECT_LE(sizeof(JSON), 16u);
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
TEST(JSONTests, ReadingAgreesWithTheLibraryOnMutatedTexts) {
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
      ours = JSON::parse(text);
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

TEST(JSONTests, EqualityAndHashing) {
  const struct {
    JSON a;
    JSON b;
    bool equal;
  } cases[] = {
      {JSON(-0.0), JSON(0), true},
      {JSON("\xC3\xA9"), JSON("e\xCC\x81"), true},  // é precomposed, and e with a combining acute
      {JSON("K"), JSON("\xE2\x84\xAA"), true},      // KELVIN SIGN decomposes to K
      {JSON::parse(R"({"a":1,"b":[true]})"), JSON::parse(R"({"b":[true],"a":1.0})"), true},
      {JSON::parse("{\"\xC3\xA9\":1}"), JSON::parse("{\"e\xCC\x81\":1}"), true},
      {JSON(), JSON(), true},
      {JSON::Array{1, 2}, JSON::Array{2, 1}, false},
      {JSON::Array{1}, JSON::Array{1, 1}, false},
      {JSON::parse(R"({"a":1})"), JSON::parse(R"({"a":1,"b":1})"), false},
      {JSON::parse(R"({"a":1})"), JSON::parse(R"({"A":1})"), false},
      {JSON(1), JSON("1"), false},
      {JSON(true), JSON(1), false},
      {JSON(), JSON(false), false},
      {JSON("e"), JSON("\xC3\xA9"), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.a.jsonString() << " " << c.b.jsonString();
    if (c.equal) {
      EXPECT_EQ(hashValue(c.a), hashValue(c.b)) << c.a.jsonString();
    }
  }
}

TEST(JSONTests, AccessorsNeverConvert) {
  const JSON text("12");
  const JSON one(1);
  const JSON flag(true);
  EXPECT_EQ(text.number(), std::nullopt);
  EXPECT_EQ(one.bool_(), std::nullopt);
  EXPECT_EQ(one.string(), nullptr);
  EXPECT_EQ(flag.number(), std::nullopt);
  EXPECT_EQ(JSON().array(), nullptr);
  EXPECT_EQ(JSON(JSON::Array{}).object(), nullptr);
  EXPECT_EQ(*text.string(), "12");
  EXPECT_EQ(one.number(), 1.0);
  EXPECT_EQ(flag.bool_(), true);
}

TEST(JSONTests, SubscriptReadsOnlyMembersOfObjects) {
  const JSON object = JSON::parse("{\"id\":7,\"e\xCC\x81t\xC3\xA9\":1}");
  ASSERT_NE(object["id"], nullptr);
  EXPECT_EQ(*object["id"], JSON(7));
  EXPECT_EQ(object["missing"], nullptr);
  ASSERT_NE(object["\xC3\xA9t\xC3\xA9"], nullptr);  // the key written precomposed
  EXPECT_EQ(*object["\xC3\xA9t\xC3\xA9"], JSON(1));
  for (const JSON& other : {JSON::parse(R"([{"id":7}])"), JSON("id"), JSON(), JSON(7)}) {
    EXPECT_EQ(other["id"], nullptr) << other.jsonString();
  }
}

}  // namespace jSONTests
}  // namespace zelto
