#include "ZeltoFoundation/Json/JSON.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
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
