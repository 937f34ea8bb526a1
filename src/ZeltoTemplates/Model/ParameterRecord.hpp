#pragma once

// A template's parameter record lists its members once, and gets from that list its JSON form and
// its hash:
//
//   struct Parameters {
//     Millimeters outerDiameter;
//     bool closedBottom = false;
//
//     static constexpr auto fields() {
//       return std::tuple(recordField("outerDiameter", &Parameters::outerDiameter),
//                         recordField("closedBottom", &Parameters::closedBottom));
//     }
//     friend bool operator==(const Parameters&, const Parameters&) = default;
//   };
//
// A key is the member's name. Members are lengths and angles (bare JSON numbers), toggles (JSON
// booleans), integers and choices: enumerations listed with all their cases and written as the
// raw value that `rawValue(E)` gives.
//
// Reading is strict: every key is required and extra keys are ignored; a value of the wrong JSON
// kind, a fractional or out-of-range integer, a non-finite number and a text that is no case's raw
// value are refused with a DecodingError. Writing refuses non-finite lengths and angles with an
// EncodingError.

#include <array>
#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "ZeltoFoundation/Hashing.hpp"
#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoGeometry/Units.hpp"

namespace zelto {

// One member of a parameter record: its JSON key, where it lives, and for a choice every case.
template <class Record, class Value>
struct RecordField {
  std::string_view key;
  Value Record::*member;
  std::span<const Value> cases;  // empty unless Value is an enumeration
};

template <class Record, class Value>
requires(!std::is_enum_v<Value>) constexpr RecordField<Record, Value> recordField(std::string_view key,
                                                                                  Value Record::*member) {
  return {key, member, {}};
}

// A choice: `cases` must outlive the record's use (a static constexpr array).
template <class Record, class Value, std::size_t count>
requires std::is_enum_v<Value>
constexpr RecordField<Record, Value> recordField(std::string_view key, Value Record::*member,
                                                 const std::array<Value, count>& cases) {
  return {key, member, std::span<const Value>(cases)};
}

template <class T>
concept ParameterRecord = std::is_class_v<T> && std::equality_comparable<T> && requires {
  { std::tuple_size<decltype(T::fields())>::value } -> std::convertible_to<std::size_t>;
};

namespace detail {

template <class Record, class Visitor>
constexpr void forEachRecordField(Visitor&& visitor) {
  std::apply([&](const auto&... field) { (visitor(field), ...); }, Record::fields());
}

template <class Record, class Value>
void writeRecordMember(nlohmann::json& object, const RecordField<Record, Value>& field, const Record& record) {
  const Value& value = record.*(field.member);
  if constexpr (std::is_enum_v<Value>) {
    object[std::string(field.key)] = std::string(rawValue(value));
  } else {
    object[std::string(field.key)] = value;
  }
}

template <class Record, class Value>
void readRecordMember(const JsonReader& reader, const RecordField<Record, Value>& field, Record& record) {
  if constexpr (std::is_enum_v<Value>) {
    const JsonReader member = reader.required(field.key);
    const std::string text = member.string();
    for (const Value candidate : field.cases) {
      if (rawValue(candidate) == text) {
        record.*(field.member) = candidate;
        return;
      }
    }
    throw DecodingError::dataCorrupted(member.codingPath(),
                                       "Cannot read \"" + text + "\" as a value of " + std::string(field.key) + ".");
  } else {
    record.*(field.member) = reader.decode<Value>(field.key);
  }
}

}  // namespace detail

// The keys of a record, in the order of its list.
template <ParameterRecord Record>
std::vector<std::string> recordKeys() {
  std::vector<std::string> keys;
  detail::forEachRecordField<Record>([&](const auto& field) { keys.emplace_back(field.key); });
  return keys;
}

template <ParameterRecord Record>
void writeRecord(nlohmann::json& json, const Record& record) {
  nlohmann::json object = nlohmann::json::object();
  detail::forEachRecordField<Record>([&](const auto& field) { detail::writeRecordMember(object, field, record); });
  json = std::move(object);
}

template <ParameterRecord Record>
void readRecord(const nlohmann::json& json, Record& record) {
  const JsonReader reader(json);
  detail::forEachRecordField<Record>([&](const auto& field) { detail::readRecordMember(reader, field, record); });
}

template <ParameterRecord Record>
std::size_t hashValue(const Record& record) {
  std::size_t seed = 0;
  detail::forEachRecordField<Record>([&](const auto& field) {
    using Value = std::remove_cvref_t<decltype(record.*(field.member))>;
    seed = hashCombine(seed, std::hash<Value>{}(record.*(field.member)));
  });
  return seed;
}

}  // namespace zelto

// Through the serializer rather than free functions, so that records in any namespace are found.
template <zelto::ParameterRecord Record>
struct nlohmann::adl_serializer<Record> {
  static void to_json(nlohmann::json& json, const Record& record) { zelto::writeRecord(json, record); }
  static void from_json(const nlohmann::json& json, Record& record) { zelto::readRecord(json, record); }
};

template <zelto::ParameterRecord Record>
struct std::hash<Record> {
  std::size_t operator()(const Record& record) const { return zelto::hashValue(record); }
};
