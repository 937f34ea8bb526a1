#include "ZeltoTemplates/Model/ParameterValues.hpp"

#include "ZeltoFoundation/Hashing.hpp"
#include "ZeltoFoundation/Json/EncodingError.hpp"
#include "ZeltoTemplates/Model/ParameterSchema.hpp"

namespace zelto {

namespace {

std::string quoted(const std::string& key) { return "« " + key + " »"; }

// One member of a record's JSON read by the field's kind with the strict readers.
ParameterValue memberValue(const ParameterField& field, const nlohmann::json& member) {
  const JsonReader reader(member);
  try {
    switch (field.kind.valueCase()) {
      case ParameterValue::Case::length:
        return ParameterValue::length(Millimeters(reader.number()));
      case ParameterValue::Case::integer:
        return ParameterValue::integer(reader.integer<std::int64_t>());
      case ParameterValue::Case::toggle:
        return ParameterValue::toggle(reader.boolean());
      case ParameterValue::Case::choice:
        return ParameterValue::choice(reader.string());
      case ParameterValue::Case::angle:
        break;
    }
    return ParameterValue::angle(Degrees(reader.number()));
  } catch (const DecodingError&) {
    throw TemplateError::malformedValues("type inattendu pour " + quoted(field.key));
  }
}

}  // namespace

std::optional<ParameterValue> ParameterValues::operator[](const std::string& key) const {
  if (const auto found = storage.find(key); found != storage.end()) {
    return found->second;
  }
  return std::nullopt;
}

void ParameterValues::set(const std::string& key, std::optional<ParameterValue> value) {
  if (!value) {
    storage.erase(key);
  } else if (auto found = storage.find(key); found != storage.end()) {
    found->second = std::move(*value);
  } else {
    storage.emplace(key, std::move(*value));
  }
}

ParameterValues ParameterValues::merging(const ParameterValues& other) const {
  ParameterValues result = *this;
  for (const auto& [key, value] : other.storage) {
    result.set(key, value);
  }
  return result;
}

ParameterValues ParameterValues::fromRecordJson(const nlohmann::json& record, const ParameterSchema& schema) {
  if (!record.is_object()) {
    throw TemplateError::malformedValues("objet JSON attendu");
  }
  ParameterValues result;
  for (const ParameterField& field : schema.fields) {
    const auto member = record.find(field.key);
    if (member == record.end()) {
      throw TemplateError::malformedValues("clé " + quoted(field.key) + " absente des paramètres");
    }
    result.storage.emplace(field.key, memberValue(field, *member));
  }
  return result;
}

nlohmann::json ParameterValues::plainJson() const {
  nlohmann::json json = nlohmann::json::object();
  for (const auto& entry : storage) {
    try {
      // Lengths and angles write themselves as bare numbers and refuse NaN and the infinities.
      // (The entry is not unpacked: a structured binding cannot be captured by C++20 lambdas in
      // every compiler.)
      std::visit([&](const auto& payload) { json[entry.first] = payload; }, entry.second.payload());
    } catch (const EncodingError& error) {
      throw TemplateError::malformedValues(error.description());
    }
  }
  return json;
}

std::size_t hashValue(const ParameterValues& values) {
  // Summing the entries' hashes keeps the result independent of the order of the entries.
  std::size_t sum = 0;
  for (const auto& [key, value] : values.storage) {
    sum += hashCombine(std::hash<std::string>{}(key), hashValue(value));
  }
  return hashCombine(values.storage.size(), sum);
}

}  // namespace zelto

zelto::ParameterValues nlohmann::adl_serializer<zelto::ParameterValues>::from_json(const nlohmann::json& json) {
  const zelto::JsonReader storage = zelto::JsonReader(json).required("storage");
  zelto::ParameterValues values;
  for (const auto& [key, member] : storage.members()) {
    values.storage.emplace(key, member.decode<zelto::ParameterValue>());
  }
  return values;
}

void nlohmann::adl_serializer<zelto::ParameterValues>::to_json(nlohmann::json& json,
                                                               const zelto::ParameterValues& values) {
  nlohmann::json storage = nlohmann::json::object();
  for (const auto& [key, value] : values.storage) {
    storage[key] = value;
  }
  json = nlohmann::json::object({{"storage", std::move(storage)}});
}
