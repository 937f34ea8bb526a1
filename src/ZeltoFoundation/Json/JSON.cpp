#include "ZeltoFoundation/Json/JSON.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "ZeltoFoundation/Hashing.hpp"
#include "ZeltoFoundation/Json/JsonTextReader.hpp"
#include "ZeltoFoundation/Json/JsonTextWriter.hpp"
#include "ZeltoFoundation/Text/CanonicalEquivalence.hpp"

namespace zelto {

namespace {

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

JSON::JSON(std::string text)
    : case_(Case::string), string_(text.empty() ? nullptr : new std::string(std::move(text))) {}

JSON::JSON(Array elements) : case_(Case::array), array_(elements.empty() ? nullptr : new Array(std::move(elements))) {}

JSON::JSON(Object members) : case_(Case::object), object_(members.empty() ? nullptr : new Object(std::move(members))) {}

JSON::JSON(const JSON& other) : case_(other.case_), number_(0) {
  switch (case_) {
    case Case::null:
      break;
    case Case::bool_:
      boolean_ = other.boolean_;
      break;
    case Case::number:
      number_ = other.number_;
      break;
    case Case::string:
      string_ = other.string_ != nullptr ? new std::string(*other.string_) : nullptr;
      break;
    case Case::array:
      array_ = other.array_ != nullptr ? new Array(*other.array_) : nullptr;
      break;
    case Case::object:
      object_ = other.object_ != nullptr ? new Object(*other.object_) : nullptr;
      break;
  }
}

JSON::JSON(JSON&& other) noexcept : case_(other.case_), number_(0) {
  switch (case_) {
    case Case::null:
      break;
    case Case::bool_:
      boolean_ = other.boolean_;
      break;
    case Case::number:
      number_ = other.number_;
      break;
    case Case::string:
      string_ = std::exchange(other.string_, nullptr);
      break;
    case Case::array:
      array_ = std::exchange(other.array_, nullptr);
      break;
    case Case::object:
      object_ = std::exchange(other.object_, nullptr);
      break;
  }
}

JSON& JSON::operator=(const JSON& other) {
  if (this != &other) {
    *this = JSON(other);
  }
  return *this;
}

JSON& JSON::operator=(JSON&& other) noexcept {
  if (this != &other) {
    release();
    new (this) JSON(std::move(other));
  }
  return *this;
}

JSON::~JSON() { release(); }

void JSON::release() noexcept {
  switch (case_) {
    case Case::string:
      delete string_;
      break;
    case Case::array:
      delete array_;
      break;
    case Case::object:
      delete object_;
      break;
    default:
      break;
  }
  case_ = Case::null;
  number_ = 0;
}

JSON JSON::parse(std::string_view text, int maximumDepth) { return readJsonText(text, maximumDepth); }

std::string JSON::jsonString() const { return writeJsonText(*this); }

std::optional<bool> JSON::bool_() const {
  if (case_ == Case::bool_) return boolean_;
  return std::nullopt;
}

std::optional<double> JSON::number() const {
  if (case_ == Case::number) return number_;
  return std::nullopt;
}

const std::string* JSON::string() const {
  static const std::string empty;
  if (case_ != Case::string) return nullptr;
  return string_ != nullptr ? string_ : &empty;
}

const JSON::Array* JSON::array() const {
  static const Array empty;
  if (case_ != Case::array) return nullptr;
  return array_ != nullptr ? array_ : &empty;
}

const JSON::Object* JSON::object() const {
  static const Object empty;
  if (case_ != Case::object) return nullptr;
  return object_ != nullptr ? object_ : &empty;
}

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
