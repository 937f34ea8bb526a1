#include "ZeltoFoundation/Json/JSON.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "ZeltoFoundation/Hashing.hpp"
#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoFoundation/Json/JsonEncoding.hpp"
#include "ZeltoFoundation/Text/CanonicalEquivalence.hpp"
#include "ZeltoFoundation/Text/NumberText.hpp"

namespace zelto {

namespace {

// Recursion follows the parsed text, whose depth parseJson has already bounded.
JSON decoded(const nlohmann::json& value, const std::string& codingPath) {
  switch (value.type()) {
    case nlohmann::json::value_t::boolean:
      return JSON(value.get<bool>());
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float: {
      const double number = value.get<double>();
      if (!std::isfinite(number)) {
        throw DecodingError::dataCorrupted(codingPath,
                                           "The number " + numberText(number) + " does not fit in a double.");
      }
      return JSON(number);
    }
    case nlohmann::json::value_t::string:
      return JSON(value.get_ref<const std::string&>());
    case nlohmann::json::value_t::array: {
      JSON::Array elements;
      elements.reserve(value.size());
      for (std::size_t index = 0; index < value.size(); ++index) {
        elements.push_back(decoded(value[index], codingPathOfIndex(codingPath, index)));
      }
      return JSON(std::move(elements));
    }
    case nlohmann::json::value_t::object: {
      JSON::Object members;
      for (const auto& [key, member] : value.items()) {
        members.emplace(key, decoded(member, codingPathOfKey(codingPath, key)));
      }
      return JSON(std::move(members));
    }
    default:
      return JSON();
  }
}

nlohmann::json encodedNumber(double number) {
  // Halves round away from zero; below 1e15 every integral double is exact as an int64.
  if (std::round(number) == number && std::fabs(number) < 1e15) {
    return static_cast<std::int64_t>(number);
  }
  return encodeNumber(number);  // refuses NaN and the infinities
}

nlohmann::json encoded(const JSON& value) {
  return std::visit(
      [](const auto& payload) -> nlohmann::json {
        using Payload = std::decay_t<decltype(payload)>;
        if constexpr (std::is_same_v<Payload, std::nullptr_t>) {
          return nullptr;
        } else if constexpr (std::is_same_v<Payload, double>) {
          return encodedNumber(payload);
        } else if constexpr (std::is_same_v<Payload, JSON::Array>) {
          nlohmann::json elements = nlohmann::json::array();
          for (const JSON& element : payload) {
            elements.push_back(encoded(element));
          }
          return elements;
        } else if constexpr (std::is_same_v<Payload, JSON::Object>) {
          nlohmann::json members = nlohmann::json::object();
          for (const auto& [key, member] : payload) {
            members[key] = encoded(member);
          }
          return members;
        } else {
          return payload;
        }
      },
      value.payload());
}

// The members in the order of their keys' normal forms, for comparing objects whose keys are not
// all in normal form already.
std::vector<std::pair<std::string, const JSON*>> canonicalMembers(const JSON::Object& object) {
  std::vector<std::pair<std::string, const JSON*>> members;
  members.reserve(object.size());
  for (const auto& [key, value] : object) {
    members.emplace_back(canonicalComposition(key), &value);
  }
  std::sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return members;
}

bool equalObjects(const JSON::Object& a, const JSON::Object& b) {
  if (a.size() != b.size()) {
    return false;
  }
  const auto asciiKeys = [](const JSON::Object& object) {
    return std::all_of(object.begin(), object.end(), [](const auto& member) { return isAscii(member.first); });
  };
  if (asciiKeys(a) && asciiKeys(b)) {
    // ASCII keys are their own normal forms, already in order.
    return std::equal(a.begin(), a.end(), b.begin(),
                      [](const auto& x, const auto& y) { return x.first == y.first && x.second == y.second; });
  }
  const auto membersA = canonicalMembers(a);
  const auto membersB = canonicalMembers(b);
  return std::equal(membersA.begin(), membersA.end(), membersB.begin(),
                    [](const auto& x, const auto& y) { return x.first == y.first && *x.second == *y.second; });
}

std::size_t hashText(std::string_view text) { return std::hash<std::string>{}(canonicalComposition(text)); }

}  // namespace

JSON::JSON(const JSON& other) = default;
JSON::JSON(JSON&& other) noexcept = default;
JSON& JSON::operator=(const JSON& other) = default;
JSON& JSON::operator=(JSON&& other) noexcept = default;
JSON::~JSON() = default;

JSON JSON::parse(std::string_view text, int maximumDepth) { return decoded(parseJson(text, maximumDepth), {}); }

std::string JSON::jsonString() const { return jsonText(encoded(*this)); }

std::optional<bool> JSON::bool_() const {
  if (const bool* value = std::get_if<bool>(&payload_)) return *value;
  return std::nullopt;
}

std::optional<double> JSON::number() const {
  if (const double* value = std::get_if<double>(&payload_)) return *value;
  return std::nullopt;
}

const std::string* JSON::string() const { return std::get_if<std::string>(&payload_); }

const JSON::Array* JSON::array() const { return std::get_if<Array>(&payload_); }

const JSON::Object* JSON::object() const { return std::get_if<Object>(&payload_); }

const JSON* JSON::operator[](std::string_view key) const {
  const Object* members = object();
  if (members == nullptr) {
    return nullptr;
  }
  if (const auto found = members->find(key); found != members->end()) {
    return &found->second;
  }
  // Only a key outside ASCII can be canonically equivalent to another one (U+212A to "K").
  const bool asciiKey = isAscii(key);
  for (const auto& [candidate, value] : *members) {
    if ((!asciiKey || !isAscii(candidate)) && canonicallyEquivalent(candidate, key)) {
      return &value;
    }
  }
  return nullptr;
}

bool operator==(const JSON& a, const JSON& b) {
  if (a.jsonCase() != b.jsonCase()) {
    return false;
  }
  switch (a.jsonCase()) {
    case JSON::Case::null:
      return true;
    case JSON::Case::bool_:
      return *a.bool_() == *b.bool_();
    case JSON::Case::number:
      return *a.number() == *b.number();
    case JSON::Case::string:
      return canonicallyEquivalent(*a.string(), *b.string());
    case JSON::Case::array:
      return *a.array() == *b.array();
    case JSON::Case::object:
      return equalObjects(*a.object(), *b.object());
  }
  return false;
}

std::size_t hashValue(const JSON& value) {
  std::size_t seed = static_cast<std::size_t>(value.jsonCase());
  switch (value.jsonCase()) {
    case JSON::Case::null:
      return seed;
    case JSON::Case::bool_:
      return hashCombine(seed, std::hash<bool>{}(*value.bool_()));
    case JSON::Case::number:
      return hashCombine(seed, hashDouble(*value.number()));
    case JSON::Case::string:
      return hashCombine(seed, hashText(*value.string()));
    case JSON::Case::array:
      seed = hashCombine(seed, value.array()->size());
      for (const JSON& element : *value.array()) {
        seed = hashCombine(seed, hashValue(element));
      }
      return seed;
    case JSON::Case::object: {
      // A sum does not depend on the order in which the members come.
      std::size_t members = 0;
      for (const auto& [key, member] : *value.object()) {
        members += hashCombine(hashText(key), hashValue(member));
      }
      return hashCombine(seed, members);
    }
  }
  return seed;
}

}  // namespace zelto
