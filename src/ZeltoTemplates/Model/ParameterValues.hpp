#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoFoundation/Json/JsonEncoding.hpp"
#include "ZeltoTemplates/Model/ParameterValue.hpp"
#include "ZeltoTemplates/Model/TemplateError.hpp"

namespace zelto {

class ParameterSchema;

// A template's parameter values in type-neutral form: one value per field key. Keys need not
// belong to any schema; the schema's operations decide what to do with those that don't.
class ParameterValues {
 public:
  using Storage = std::map<std::string, ParameterValue>;

  Storage storage;

  ParameterValues() = default;
  explicit ParameterValues(Storage storage) : storage(std::move(storage)) {}

  // A parameter record turned into values through its JSON form: one value per schema field, read
  // by the field's kind. Members that name no field are ignored; ranges are not tested. Fails with
  // `TemplateError::malformedValues` (a TemplateError from the record's own encoding passes).
  template <class Parameters>
  ParameterValues(const Parameters& parameters, const ParameterSchema& schema);

  // The value under `key`, or nothing.
  std::optional<ParameterValue> operator[](const std::string& key) const;

  // Inserts or replaces the value under `key`; nothing removes the key.
  void set(const std::string& key, std::optional<ParameterValue> value);

  // All entries of both sets; `other` wins where both hold a key.
  ParameterValues merging(const ParameterValues& other) const;

  // The values turned into a parameter record through JSON: every entry becomes a plain member
  // and the record's own decoding decides what it needs. Fails with
  // `TemplateError::malformedValues` carrying the reading error's description.
  template <class Parameters>
  Parameters decode() const;

  friend bool operator==(const ParameterValues&, const ParameterValues&) = default;

 private:
  static ParameterValues fromRecordJson(const nlohmann::json& record, const ParameterSchema& schema);
  // The plain JSON object of the values; fails when a number is not finite.
  nlohmann::json plainJson() const;
};

std::size_t hashValue(const ParameterValues& values);

template <class Parameters>
ParameterValues::ParameterValues(const Parameters& parameters, const ParameterSchema& schema) {
  nlohmann::json record;
  try {
    // Written into a finished value (nlohmann's converting constructor leaks when the record's
    // writer throws), then through the text and back, as any JSON consumer would see the record.
    nlohmann::json written;
    nlohmann::adl_serializer<Parameters>::to_json(written, parameters);
    record = parseJson(jsonText(written));
  } catch (const TemplateError&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& error) {
    throw TemplateError::malformedValues(error.what());
  }
  *this = fromRecordJson(record, schema);
}

template <class Parameters>
Parameters ParameterValues::decode() const {
  const nlohmann::json json = plainJson();
  try {
    return JsonReader(json).decode<Parameters>();
  } catch (const TemplateError& error) {
    if (error.malformedValuesReason() != nullptr) {
      throw;
    }
    throw TemplateError::malformedValues(error.what());
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& error) {
    // Whatever a record's own reader throws is a reading failure, never an escape past the caller.
    throw TemplateError::malformedValues(error.what());
  }
}

}  // namespace zelto

template <>
struct std::hash<zelto::ParameterValues> {
  std::size_t operator()(const zelto::ParameterValues& values) const { return zelto::hashValue(values); }
};

// JSON form: {"storage": {key: value, ...}}; "storage" is required on decoding.
template <>
struct nlohmann::adl_serializer<zelto::ParameterValues> {
  static zelto::ParameterValues from_json(const nlohmann::json& json);
  static void to_json(nlohmann::json& json, const zelto::ParameterValues& values);
};
