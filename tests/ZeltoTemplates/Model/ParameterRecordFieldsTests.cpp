#include "ZeltoTemplates/Model/ParameterRecord.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_set>

#include "ZeltoTemplates/Model/ParameterSchema.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"

namespace zelto {
namespace parameterRecordFieldsTests {

// A record with one member of every kind a form offers.
struct ShelfParameters {
  enum class Edge { square, rounded };
  static constexpr std::array<Edge, 2> allEdges = {Edge::square, Edge::rounded};
  friend std::string_view rawValue(Edge edge) { return edge == Edge::square ? "square" : "rounded"; }

  Millimeters width;
  std::int64_t slots;
  bool lip;
  Edge edge;
  Degrees tilt;

  static constexpr auto fields() {
    return std::tuple(recordField("width", &ShelfParameters::width), recordField("slots", &ShelfParameters::slots),
                      recordField("lip", &ShelfParameters::lip), recordField("edge", &ShelfParameters::edge, allEdges),
                      recordField("tilt", &ShelfParameters::tilt));
  }
  friend bool operator==(const ShelfParameters&, const ShelfParameters&) = default;
};

static_assert(ParameterRecord<ShelfParameters>);
static_assert(!ParameterRecord<Millimeters>);

using Kind = ParameterField::Kind;

ParameterSchema shelfSchema() {
  return ParameterSchema({
      ParameterField("width", "Largeur", "", Kind::length({1, 300}, 0.5, 80)),
      ParameterField("slots", "Cases", "", Kind::integer({1, 12}, 2)),
      ParameterField("lip", "Rebord", "", Kind::toggle(true)),
      ParameterField("edge", "Arête", "",
                     Kind::choice({ChoiceOption("square", "Vive"), ChoiceOption("rounded", "Arrondie")}, "square")),
      ParameterField("tilt", "Inclinaison", "", Kind::angle({0, 10}, 1)),
  });
}

const ShelfParameters shelf{120.5, 3, false, ShelfParameters::Edge::rounded, 2.5};

nlohmann::json shelfJson() {
  return R"({"width": 120.5, "slots": 3, "lip": false, "edge": "rounded", "tilt": 2.5})"_json;
}

TEST(ParameterRecordFieldsTests, KeysFollowTheList) {
  EXPECT_EQ(recordKeys<ShelfParameters>(), (std::vector<std::string>{"width", "slots", "lip", "edge", "tilt"}));
}

TEST(ParameterRecordFieldsTests, WritesOneMemberPerFieldAndReadsItBack) {
  EXPECT_EQ(nlohmann::json(shelf), shelfJson());
  EXPECT_EQ(shelfJson().get<ShelfParameters>(), shelf);
}

TEST(ParameterRecordFieldsTests, RoundTripsThroughStoredValues) {
  const ParameterValues values(shelf, shelfSchema());
  EXPECT_EQ(values["edge"], ParameterValue::choice("rounded"));
  EXPECT_EQ(values["slots"], ParameterValue::integer(3));
  EXPECT_EQ(values.decode<ShelfParameters>(), shelf);
}

TEST(ParameterRecordFieldsTests, ExtraKeysAreIgnored) {
  nlohmann::json json = shelfJson();
  json["colour"] = "red";
  EXPECT_EQ(json.get<ShelfParameters>(), shelf);
}

struct RefusedCase {
  const char* name;
  const char* key;
  nlohmann::json value;  // null removes the key
};

TEST(ParameterRecordFieldsTests, RefusesWhatDoesNotReadAsItsMember) {
  const RefusedCase cases[] = {
      {"missing length", "width", nullptr},
      {"missing toggle", "lip", nullptr},
      {"length as text", "width", "120"},
      {"length as flag", "width", true},
      {"toggle as number", "lip", 1},
      {"fractional integer", "slots", 2.5},
      {"integer as flag", "slots", true},
      {"integer beyond 64 bits", "slots", 1e19},
      {"unknown raw value", "edge", "bevelled"},
      {"raw value in another case", "edge", "Rounded"},
      {"choice as number", "edge", 0},
      {"angle as array", "tilt", nlohmann::json::array({1})},
      {"non-finite length", "width", std::numeric_limits<double>::infinity()},
      {"not-a-number angle", "tilt", std::nan("")},
  };
  for (const RefusedCase& c : cases) {
    nlohmann::json json = shelfJson();
    if (c.value.is_null()) {
      json.erase(c.key);
    } else {
      json[c.key] = c.value;
    }
    EXPECT_THROW((void)json.get<ShelfParameters>(), DecodingError) << c.name;
  }
}

TEST(ParameterRecordFieldsTests, StoredValuesThatDoNotReadAreMalformed) {
  const ParameterValues good(shelf, shelfSchema());
  const std::pair<const char*, ParameterValue> cases[] = {
      {"width", ParameterValue::length(std::nan(""))},
      {"width", ParameterValue::length(-std::numeric_limits<double>::infinity())},
      {"width", ParameterValue::toggle(true)},
      {"slots", ParameterValue::length(2.5)},
      {"lip", ParameterValue::integer(1)},
      {"edge", ParameterValue::choice("bevelled")},
  };
  for (const auto& [key, value] : cases) {
    ParameterValues values = good;
    values.set(key, value);
    try {
      (void)values.decode<ShelfParameters>();
      ADD_FAILURE() << key << " decoded";
    } catch (const TemplateError& error) {
      EXPECT_NE(error.malformedValuesReason(), nullptr) << key;
    }
  }
  ParameterValues missing = good;
  missing.storage.erase("tilt");
  EXPECT_THROW((void)missing.decode<ShelfParameters>(), TemplateError);
}

TEST(ParameterRecordFieldsTests, NonFiniteMembersAreNotWritten) {
  ShelfParameters broken = shelf;
  broken.width = std::numeric_limits<double>::infinity();
  EXPECT_THROW((void)ParameterValues(broken, shelfSchema()), TemplateError);
}

TEST(ParameterRecordFieldsTests, EqualRecordsHashAlike) {
  ShelfParameters zeroTilt = shelf;
  zeroTilt.tilt = 0.0;
  ShelfParameters negativeZeroTilt = shelf;
  negativeZeroTilt.tilt = -0.0;
  ASSERT_EQ(zeroTilt, negativeZeroTilt);
  EXPECT_EQ(std::hash<ShelfParameters>{}(zeroTilt), std::hash<ShelfParameters>{}(negativeZeroTilt));

  std::unordered_set<ShelfParameters> set = {shelf, zeroTilt, negativeZeroTilt};
  EXPECT_EQ(set.size(), 2u);
  ShelfParameters square = shelf;
  square.edge = ShelfParameters::Edge::square;
  EXPECT_NE(std::hash<ShelfParameters>{}(square), std::hash<ShelfParameters>{}(shelf));
}

}  // namespace parameterRecordFieldsTests
}  // namespace zelto
