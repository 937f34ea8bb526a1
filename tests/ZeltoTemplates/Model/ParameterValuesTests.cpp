#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/EncodingError.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoFoundation/Json/JsonEncoding.hpp"
#include "ZeltoTemplates/Model/ParameterLiteral.hpp"
#include "ZeltoTemplates/Model/ParameterValue.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"

namespace zelto {
namespace parameterValuesTests {

template <class T>
T decoded(const std::string& text) {
  return JsonReader(parseJson(text)).decode<T>();
}

template <class T>
DecodingError decodingError(const std::string& text) {
  try {
    (void)decoded<T>(text);
  } catch (const DecodingError& error) {
    return error;
  }
  ADD_FAILURE() << "decoded " << text;
  return DecodingError::dataCorrupted("", "");
}

TEST(ParameterValueTests, EqualityNeedsTheSameCaseAndPayload) {
  EXPECT_EQ(ParameterValue::length(0.0), ParameterValue::length(-0.0));
  EXPECT_EQ(std::hash<ParameterValue>{}(ParameterValue::length(0.0)),
            std::hash<ParameterValue>{}(ParameterValue::length(-0.0)));
  EXPECT_NE(ParameterValue::toggle(true), ParameterValue::integer(1));
  EXPECT_NE(ParameterValue::length(5), ParameterValue::angle(5));
  EXPECT_NE(ParameterValue::length(5), ParameterValue::integer(5));
  EXPECT_NE(ParameterValue::angle(5), ParameterValue::integer(5));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_NE(ParameterValue::length(nan), ParameterValue::length(nan));
  EXPECT_EQ(ParameterValue::choice("pressFit"), ParameterValue::choice("pressFit"));
  EXPECT_NE(ParameterValue::choice("pressFit"), ParameterValue::choice("resting"));
}

TEST(ParameterValueTests, JsonFormsOfEveryCase) {
  struct Case {
    ParameterValue value;
    const char* text;
  };
  const Case cases[] = {
      {ParameterValue::length(42.5), R"({"length":{"_0":42.5}})"},
      {ParameterValue::integer(3), R"({"integer":{"_0":3}})"},
      {ParameterValue::toggle(true), R"({"toggle":{"_0":true}})"},
      {ParameterValue::choice("pressFit"), R"({"choice":{"_0":"pressFit"}})"},
      {ParameterValue::angle(90), R"({"angle":{"_0":90.0}})"},
      {ParameterValue::integer(std::numeric_limits<std::int64_t>::min()), R"({"integer":{"_0":-9223372036854775808}})"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(jsonText(nlohmann::json(c.value)), c.text);
    EXPECT_EQ(decoded<ParameterValue>(c.text), c.value) << c.text;
  }
  EXPECT_EQ(decoded<ParameterValue>(R"({"angle":{"_0":90}})"), ParameterValue::angle(90));
}

TEST(ParameterValueTests, OtherMembersAreIgnored) {
  EXPECT_EQ(decoded<ParameterValue>(R"({"length":{"_0":12},"note":"x"})"), ParameterValue::length(12));
  EXPECT_EQ(decoded<ParameterValue>(R"({"toggle":{"_0":false,"_1":3}})"), ParameterValue::toggle(false));
}

TEST(ParameterValueTests, ExactlyOneCaseMustBePresent) {
  for (const char* text : {R"({"length":{"_0":12},"angle":{"_0":3}})", "{}", R"({"note":1})"}) {
    const DecodingError error = decodingError<ParameterValue>(text);
    EXPECT_EQ(error.kind(), DecodingError::Kind::typeMismatch) << text;
    EXPECT_EQ(error.description(), "Invalid number of keys found, expected one.") << text;
  }
}

TEST(ParameterValueTests, PayloadsMustHaveTheCasesType) {
  for (const char* text :
       {R"({"length":{"_0":"12"}})", R"({"integer":{"_0":2.5}})", R"({"integer":{"_0":true}})",
        R"({"toggle":{"_0":1}})", R"({"choice":{"_0":3}})", R"({"angle":{"_0":null}})", R"({"length":12})",
        R"({"length":{}})", R"({"integer":{"_0":9223372036854775808}})", "[1]", "3"}) {
    EXPECT_THROW((void)decoded<ParameterValue>(text), DecodingError) << text;
  }
  EXPECT_EQ(decodingError<ParameterValue>(R"({"length":{"_0":"12"}})").kind(), DecodingError::Kind::typeMismatch);
  EXPECT_EQ(decodingError<ParameterValue>(R"({"length":{}})").kind(), DecodingError::Kind::keyNotFound);
}

TEST(ParameterValueTests, NonFiniteLengthsAreNotWritten) {
  EXPECT_THROW((void)nlohmann::json(ParameterValue::length(std::numeric_limits<double>::infinity())), EncodingError);
  EXPECT_THROW((void)nlohmann::json(ParameterValue::angle(std::numeric_limits<double>::quiet_NaN())), EncodingError);
}

TEST(ParameterValuesTests, SubscriptReadsWritesAndRemoves) {
  ParameterValues values;
  EXPECT_EQ(values["width"], std::nullopt);
  values.set("width", ParameterValue::length(10));
  values.set("width", ParameterValue::length(12));
  EXPECT_EQ(values["width"], ParameterValue::length(12));
  values.set("absent", std::nullopt);
  EXPECT_EQ(values, ParameterValues({{"width", ParameterValue::length(12)}}));
  values.set("width", std::nullopt);
  EXPECT_TRUE(values.storage.empty());
}

TEST(ParameterValuesTests, MergingLetsTheArgumentWin) {
  const ParameterValues first({{"a", ParameterValue::integer(1)}, {"b", ParameterValue::integer(2)}});
  const ParameterValues second({{"b", ParameterValue::integer(3)}, {"c", ParameterValue::integer(4)}});
  EXPECT_EQ(first.merging(second), ParameterValues({{"a", ParameterValue::integer(1)},
                                                    {"b", ParameterValue::integer(3)},
                                                    {"c", ParameterValue::integer(4)}}));
  EXPECT_EQ(first.merging(ParameterValues()), first);
  EXPECT_EQ(first["b"], ParameterValue::integer(2));
}

TEST(ParameterValuesTests, EqualSetsHashAlike) {
  ParameterValues a;
  a.set("x", ParameterValue::length(1));
  a.set("y", ParameterValue::toggle(true));
  ParameterValues b;
  b.set("y", ParameterValue::toggle(true));
  b.set("x", ParameterValue::length(-0.0 + 1));
  EXPECT_EQ(a, b);
  EXPECT_EQ(std::hash<ParameterValues>{}(a), std::hash<ParameterValues>{}(b));
  b.set("x", ParameterValue::angle(1));
  EXPECT_NE(a, b);
}

TEST(ParameterValuesTests, JsonForm) {
  const ParameterValues values({{"columns", ParameterValue::integer(2)},
                                {"lidStyle", ParameterValue::choice("pressFit")},
                                {"width", ParameterValue::length(120)}});
  const std::string text =
      R"({"storage":{"columns":{"integer":{"_0":2}},"lidStyle":{"choice":{"_0":"pressFit"}},"width":{"length":{"_0":120.0}}}})";
  EXPECT_EQ(jsonText(nlohmann::json(values)), text);
  EXPECT_EQ(decoded<ParameterValues>(text), values);
  EXPECT_EQ(decoded<ParameterValues>(R"({"storage":{}})"), ParameterValues());
}

TEST(ParameterValuesTests, StorageIsRequiredAndErrorsNameTheirPlace) {
  EXPECT_EQ(decodingError<ParameterValues>("{}").kind(), DecodingError::Kind::keyNotFound);
  EXPECT_EQ(decodingError<ParameterValues>(R"({"storage":[]})").kind(), DecodingError::Kind::typeMismatch);
  const DecodingError nested =
      decodingError<ParameterValues>(R"({"storage":{"width":{"length":{"_0":1},"angle":{"_0":2}}}})");
  EXPECT_EQ(nested.description(), "Invalid number of keys found, expected one.");
  EXPECT_EQ(nested.codingPath(), "storage.width");
}

TEST(ParameterLiteralTests, DecodingTriesFlagThenNumberThenText) {
  EXPECT_EQ(decoded<ParameterLiteral>("true"), ParameterLiteral::flag(true));
  EXPECT_EQ(decoded<ParameterLiteral>("1"), ParameterLiteral::number(1));
  EXPECT_EQ(decoded<ParameterLiteral>("42.5"), ParameterLiteral::number(42.5));
  EXPECT_EQ(decoded<ParameterLiteral>(R"("true")"), ParameterLiteral::text("true"));
  EXPECT_EQ(decodingError<ParameterLiteral>("null").kind(), DecodingError::Kind::valueNotFound);
  for (const char* text : {"[]", "{}"}) {
    EXPECT_EQ(decodingError<ParameterLiteral>(text).kind(), DecodingError::Kind::typeMismatch) << text;
  }
}

TEST(ParameterLiteralTests, WrittenAsBareScalars) {
  EXPECT_EQ(jsonText(nlohmann::json(ParameterLiteral::number(42.5))), "42.5");
  EXPECT_EQ(jsonText(nlohmann::json(ParameterLiteral::flag(true))), "true");
  EXPECT_EQ(jsonText(nlohmann::json(ParameterLiteral::text("pressFit"))), R"("pressFit")");
  EXPECT_NE(ParameterLiteral::number(1), ParameterLiteral::flag(true));
  EXPECT_EQ(std::hash<ParameterLiteral>{}(ParameterLiteral::number(0.0)),
            std::hash<ParameterLiteral>{}(ParameterLiteral::number(-0.0)));
}

}  // namespace parameterValuesTests
}  // namespace zelto
