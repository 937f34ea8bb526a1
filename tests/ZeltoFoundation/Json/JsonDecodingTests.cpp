#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoFoundation/Json/JsonEncoding.hpp"
#include "ZeltoFoundation/Json/OverflowTolerantParsing.hpp"

namespace zelto {

namespace jsonDecodingTests {

// The error a read raises, so that tests can look at its kind, path and text.
template <class Read>
DecodingError errorOf(Read read) {
  try {
    read();
  } catch (const DecodingError& error) {
    return error;
  }
  ADD_FAILURE() << "the read succeeded";
  return DecodingError::dataCorrupted("", "none");
}

// A type read with nlohmann's own lenient conversions instead of the strict readers.
struct LooselyRead {
  int a = 0;
};

void from_json(const nlohmann::json& json, LooselyRead& value) { value.a = json.at("a").get<int>(); }

// A type read with the strict readers, member by member.
struct PlanePoint {
  double x = 0;
  double y = 0;
};

void from_json(const nlohmann::json& json, PlanePoint& point) {
  const JsonReader reader(json);
  point = PlanePoint{reader.decode<double>("x"), reader.decode<double>("y")};
}

TEST(JsonDecoding, IntegerFieldsTakeOnlyIntegralNumbersInRange) {
  const struct {
    const char* text;
    bool accepted;
    std::int64_t value;
  } cases[] = {
      {"42", true, 42},         {"-7", true, -7},          {"3.0", true, 3},    {"1e2", true, 100},
      {"2.5", false, 0},        {"true", false, 0},        {"\"3\"", false, 0}, {"null", false, 0},
      {"2147483648", false, 0}, {"-2147483649", false, 0}, {"1e300", false, 0}, {"18446744073709551615", false, 0},
  };
  for (const auto& testCase : cases) {
    const nlohmann::json json = nlohmann::json::parse(testCase.text);
    if (testCase.accepted) {
      EXPECT_EQ(JsonReader(json).integer<std::int32_t>(), testCase.value) << testCase.text;
    } else {
      EXPECT_THROW((void)JsonReader(json).integer<std::int32_t>(), DecodingError) << testCase.text;
    }
  }
  EXPECT_EQ(JsonReader(nlohmann::json::parse("9223372036854775807")).integer<std::int64_t>(),
            std::numeric_limits<std::int64_t>::max());
  EXPECT_THROW((void)JsonReader(nlohmann::json::parse("9223372036854775808")).integer<std::int64_t>(), DecodingError);
  EXPECT_THROW((void)JsonReader(nlohmann::json::parse("9223372036854775808.0")).integer<std::int64_t>(), DecodingError);
  EXPECT_THROW((void)JsonReader(nlohmann::json::parse("-1")).integer<std::uint32_t>(), DecodingError);
  EXPECT_EQ(JsonReader(nlohmann::json::parse("4294967295")).integer<std::uint32_t>(), 4294967295u);
}

TEST(JsonDecoding, ErrorKindsAndTexts) {
  const nlohmann::json json = nlohmann::json::parse(R"({"count": 2.5, "flag": 1, "name": null})");
  const JsonReader reader(json);
  const DecodingError notIntegral = errorOf([&] { (void)reader.decode<int>("count"); });
  EXPECT_EQ(notIntegral.kind(), DecodingError::Kind::dataCorrupted);
  EXPECT_EQ(notIntegral.codingPath(), "count");
  EXPECT_STREQ(notIntegral.what(), "Data corrupted at count: The number 2.5 is not an integer.");

  const DecodingError notBoolean = errorOf([&] { (void)reader.decode<bool>("flag"); });
  EXPECT_EQ(notBoolean.kind(), DecodingError::Kind::typeMismatch);
  EXPECT_EQ(notBoolean.description(), "Expected a boolean but found a number.");

  EXPECT_EQ(errorOf([&] { (void)reader.decode<std::string>("name"); }).kind(), DecodingError::Kind::valueNotFound);
  EXPECT_EQ(errorOf([&] { (void)reader.decode<double>("missing"); }).kind(), DecodingError::Kind::keyNotFound);
  EXPECT_EQ(errorOf([&] { (void)reader.decode<double>("name"); }).kind(), DecodingError::Kind::valueNotFound);
}

TEST(JsonDecoding, NumberFieldsRefuseBooleansAndStrings) {
  EXPECT_EQ(JsonReader(nlohmann::json(3)).number(), 3.0);
  EXPECT_EQ(JsonReader(nlohmann::json(-0.25)).number(), -0.25);
  EXPECT_THROW((void)JsonReader(nlohmann::json(true)).number(), DecodingError);
  EXPECT_THROW((void)JsonReader(nlohmann::json("1")).number(), DecodingError);
  // Only a value built in memory can hold NaN; the reader refuses it as JSON text would.
  EXPECT_THROW((void)JsonReader(nlohmann::json(std::numeric_limits<double>::quiet_NaN())).number(), DecodingError);
  EXPECT_THROW((void)JsonReader(nlohmann::json(1e300)).decode<float>(), DecodingError);
}

TEST(JsonDecoding, OptionalKeysTreatNullAsAbsent) {
  const nlohmann::json json = nlohmann::json::parse(R"({"a": null, "b": 2})");
  const JsonReader reader(json);
  EXPECT_FALSE(reader.decodeIfPresent<double>("a").has_value());
  EXPECT_FALSE(reader.decodeIfPresent<double>("c").has_value());
  EXPECT_EQ(reader.decodeIfPresent<double>("b"), 2.0);
  EXPECT_TRUE(reader.contains("a"));
  EXPECT_THROW((void)JsonReader(nlohmann::json(1)).optional("a"), DecodingError);
}

TEST(JsonDecoding, NestedErrorsNameTheirPlaceInTheDocument) {
  const nlohmann::json json = nlohmann::json::parse(R"({"outline": {"points": [{"x": 1, "y": 2}, {"x": 1}]}})");
  const DecodingError error =
      errorOf([&] { (void)JsonReader(json).required("outline").decode<std::vector<PlanePoint>>("points"); });
  EXPECT_EQ(error.kind(), DecodingError::Kind::keyNotFound);
  EXPECT_EQ(error.codingPath(), "outline.points[1]");
  EXPECT_STREQ(error.what(), "Key not found at outline.points[1]: No value associated with key \"y\".");

  const nlohmann::json numbers = nlohmann::json::parse(R"([1, 2, "3"])");
  EXPECT_EQ(errorOf([&] { (void)JsonReader(numbers).decode<std::vector<int>>(); }).codingPath(), "[2]");
}

TEST(JsonDecoding, MembersOfAnObjectInKeyOrderWithTheirPaths) {
  const nlohmann::json json = nlohmann::json::parse(R"({"storage": {"b": 2, "a": "x"}})");
  const std::vector<std::pair<std::string, JsonReader>> members = JsonReader(json).required("storage").members();
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[0].first, "a");
  EXPECT_EQ(members[0].second.codingPath(), "storage.a");
  EXPECT_EQ(members[1].second.decode<int>(), 2);
  EXPECT_TRUE(JsonReader(nlohmann::json::object()).members().empty());
  EXPECT_EQ(errorOf([] { (void)JsonReader(nlohmann::json::array()).members(); }).kind(),
            DecodingError::Kind::typeMismatch);
}

TEST(JsonDecoding, FailuresOfLooseReadersBecomeDecodingErrors) {
  const nlohmann::json json = nlohmann::json::parse(R"({"item": {"b": 1}})");
  const DecodingError error = errorOf([&] { (void)JsonReader(json).decode<LooselyRead>("item"); });
  EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted);
  EXPECT_EQ(error.codingPath(), "item");
}

TEST(JsonDecoding, KeyedCaseNeedsExactlyOneRecognisedKey) {
  const nlohmann::json one = nlohmann::json::parse(R"({"fixed": {"_0": 8}, "other": 1})");
  const JsonKeyedCase found = JsonReader(one).keyedCase({"tolerance", "fixed"});
  EXPECT_EQ(found.index, 1u);
  EXPECT_EQ(found.name, "fixed");
  EXPECT_EQ(found.payload.decode<int>("_0"), 8);
  EXPECT_EQ(found.payload.codingPath(), "fixed");

  for (const char* text : {R"({})", R"({"other": 1})", R"({"tolerance": {"_0": 1}, "fixed": {"_0": 8}})"}) {
    const nlohmann::json json = nlohmann::json::parse(text);
    const DecodingError error = errorOf([&] { (void)JsonReader(json).keyedCase({"tolerance", "fixed"}); });
    EXPECT_EQ(error.kind(), DecodingError::Kind::typeMismatch) << text;
    EXPECT_EQ(error.description(), "Invalid number of keys found, expected one.") << text;
  }
  EXPECT_EQ(errorOf([] { (void)JsonReader(nlohmann::json(2)).keyedCase({"a"}); }).kind(),
            DecodingError::Kind::typeMismatch);
}

TEST(JsonDecoding, ParsingRefusesInvalidAndTooDeepText) {
  EXPECT_EQ(parseJson(R"({"a": [1, 2]})"), nlohmann::json::parse(R"({"a": [1, 2]})"));
  for (const std::string& text : {std::string("{"), std::string("[1,]"), std::string("NaN"), std::string("1e400")}) {
    EXPECT_EQ(errorOf([&] { (void)parseJson(text); }).kind(), DecodingError::Kind::dataCorrupted) << text;
  }
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_EQ(errorOf([&] { (void)parseJson(deep); }).kind(), DecodingError::Kind::dataCorrupted);
  EXPECT_NO_THROW((void)parseJson(std::string(10, '[') + "1" + std::string(10, ']'), 10));
  EXPECT_NO_THROW((void)parseJson(R"({"a": {"b": 1}})", 2));
  EXPECT_THROW((void)parseJson(R"({"a": {"b": {}}})", 2), DecodingError);
  EXPECT_THROW((void)parseJson(std::string(11, '[') + std::string(11, ']'), 10), DecodingError);
  // Closing a container gives its depth back: many siblings are one level, however many.
  std::string siblings = "[{}";
  for (int i = 1; i < 40000; ++i) siblings += ",{}";
  siblings += "]";
  EXPECT_EQ(parseJson(siblings, 2).size(), 40000u);
  EXPECT_THROW((void)parseJson("[{}, [{}]]", 2), DecodingError);
  // Whichever comes first in the text decides the error.
  EXPECT_NE(errorOf([&] { (void)parseJson("[[[1]]] x", 2); }).description().find("deeper"), std::string::npos);
  EXPECT_NE(errorOf([&] { (void)parseJson("[x, [[1]]]", 2); }).description().find("not valid"), std::string::npos);
}

TEST(JsonEncoding, WritersRefuseNonFiniteNumbers) {
  EXPECT_EQ(encodeNumber(2.5), nlohmann::json(2.5));
  EXPECT_THROW((void)encodeNumber(std::numeric_limits<double>::infinity()), EncodingError);
  try {
    (void)encodeNumber(std::numeric_limits<double>::quiet_NaN());
    FAIL() << "NaN was encoded";
  } catch (const EncodingError& error) {
    EXPECT_EQ(error.description(), "Unable to encode nan directly in JSON.");
  }
  nlohmann::json tree = nlohmann::json::parse(R"({"a": [1, {"b": 2}]})");
  EXPECT_EQ(jsonText(tree), R"({"a":[1,{"b":2}]})");
  tree["a"][1]["b"] = -std::numeric_limits<double>::infinity();
  EXPECT_THROW((void)jsonText(tree), EncodingError);
  EXPECT_THROW((void)jsonText(nlohmann::json("\xff")), EncodingError);
}

TEST(JsonEncoding, KeyedCasesAndText) {
  EXPECT_EQ(jsonText(encodeKeyedValue("fixed", 64)), R"({"fixed":{"_0":64}})");
  EXPECT_EQ(jsonText(encodeKeyedCase("none", nlohmann::json::object())), R"({"none":{}})");
  EXPECT_EQ(jsonText(nlohmann::json{{"path", "a/b"}, {"b", 1}, {"a", 2}}), R"({"a":2,"b":1,"path":"a/b"})");
}

TEST(JsonDecoding, OverflowingNumbersAreRefusedOrKeptAsInfinities) {
  const std::string text =
      R"({"a": [1, -1e400, "1e400", 2.5e-400], "b\"1e999": 1e999, "c": 123456789012345678901234567890})";
  EXPECT_THROW((void)parseJson(text), DecodingError);
  const nlohmann::json json = parseJsonKeepingOverflows(text);
  const double infinity = std::numeric_limits<double>::infinity();
  EXPECT_EQ(json["a"][0], 1);
  EXPECT_EQ(json["a"][1].get<double>(), -infinity);
  EXPECT_EQ(json["a"][2], "1e400");
  EXPECT_EQ(json["a"][3].get<double>(), 0.0);
  EXPECT_EQ(json["b\"1e999"].get<double>(), infinity);
  EXPECT_EQ(json["c"].get<double>(), 1.2345678901234568e29);
  const DecodingError error = errorOf([&] { (void)JsonReader(json).required("a").elements()[1].number(); });
  EXPECT_EQ(error.codingPath(), "a[1]");
  EXPECT_EQ(error.description(), "The number -inf is not finite.");

  // The depth limit still holds behind an overflowing number, and broken text stays refused.
  const std::string deep = "[1e400," + std::string(1000, '[') + std::string(1000, ']') + "]";
  EXPECT_THROW((void)parseJsonKeepingOverflows(deep), DecodingError);
  for (const char* broken : {"[1e400, }", "[1e400-5]", "[01e400]", "[1e400.5]"}) {
    EXPECT_THROW((void)parseJsonKeepingOverflows(broken), DecodingError) << broken;
  }
}

}  // namespace jsonDecodingTests
}  // namespace zelto
