#pragma once

// The strict JSON reading layer. Every reader of the system goes through `JsonReader`, which is
// strict about types and tolerant of extra object members:
// - a number field takes any JSON number and refuses booleans, strings and null;
// - an integer field takes a JSON integer, or a number with an exact integral value (3.0, 1e2),
//   within the range of the target type; it refuses 2.5, booleans and out-of-range values;
// - failures are `DecodingError`s that name the path of the value in the document.
//
// Types of the system give nlohmann's `to_json`/`from_json`; their `from_json` reads through a
// `JsonReader` over the value it gets, and `JsonReader::decode<T>()` puts the path of that value in
// front of the path of any error raised inside.

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "ZeltoFoundation/Json/DecodingError.hpp"

namespace zelto {

class JsonReader;

// The one case found in a keyed tagged union: {"caseName": payload}.
struct JsonKeyedCase;

// A read-only view of one JSON value and its path in the document. The JSON value must outlive it.
class JsonReader {
 public:
  explicit JsonReader(const nlohmann::json& value, std::string codingPath = {});

  const nlohmann::json& json() const noexcept { return *value_; }
  const std::string& codingPath() const noexcept { return codingPath_; }

  bool isNull() const noexcept { return value_->is_null(); }

  // Whether this value is an object holding `key` (whatever its value, null included).
  bool contains(std::string_view key) const;

  // The value under `key`; fails when this is not an object or the key is missing.
  JsonReader required(std::string_view key) const;

  // The value under `key`, or nothing when the key is missing or holds null; fails when this is
  // not an object.
  std::optional<JsonReader> optional(std::string_view key) const;

  // The elements of an array, in order; fails when this is not an array.
  std::vector<JsonReader> elements() const;

  // The members of an object, in key order, each with its path; fails when this is not an object.
  std::vector<std::pair<std::string, JsonReader>> members() const;

  double number() const;
  bool boolean() const;
  std::string string() const;

  // An integer of type T (any integer type but bool and std::uint64_t).
  template <class T>
  T integer() const {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>, "integer() reads integer types");
    static_assert(std::cmp_less_equal(std::numeric_limits<T>::max(), std::numeric_limits<std::int64_t>::max()),
                  "the range of T must fit in std::int64_t");
    return static_cast<T>(integerWithin(std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
  }

  // A value of type T: numbers, integers, booleans, strings and vectors of them through the strict
  // readers above; any other type through its `from_json`, with errors placed under this path.
  template <class T>
  T decode() const;

  // `required(key).decode<T>()`.
  template <class T>
  T decode(std::string_view key) const {
    return required(key).decode<T>();
  }

  // The value under `key` decoded as T, or nothing when the key is missing or holds null.
  template <class T>
  std::optional<T> decodeIfPresent(std::string_view key) const {
    if (auto child = optional(key)) {
      return child->decode<T>();
    }
    return std::nullopt;
  }

  // A keyed tagged union: an object in which exactly one of `caseNames` is present (other keys are
  // ignored). Fails with a type mismatch "Invalid number of keys found, expected one." when none or
  // several are present. The payload of a case with one unlabelled value is {"_0": value}.
  JsonKeyedCase keyedCase(std::initializer_list<std::string_view> caseNames) const;

 private:
  std::int64_t integerWithin(std::int64_t minimum, std::int64_t maximum) const;
  float singlePrecision() const;
  [[noreturn]] void failExpecting(std::string_view expected) const;
  DecodingError otherFailure(const std::exception& error) const;

  const nlohmann::json* value_;
  std::string codingPath_;
};

struct JsonKeyedCase {
  std::size_t index;  // position of the case's name in the list given to keyedCase
  std::string name;
  JsonReader payload;
};

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
}  // namespace detail

template <class T>
T JsonReader::decode() const {
  if constexpr (std::is_same_v<T, bool>) {
    return boolean();
  } else if constexpr (std::is_integral_v<T>) {
    return integer<T>();
  } else if constexpr (std::is_same_v<T, double>) {
    return number();
  } else if constexpr (std::is_same_v<T, float>) {
    return singlePrecision();
  } else if constexpr (std::is_same_v<T, std::string>) {
    return string();
  } else if constexpr (detail::IsVector<T>::value) {
    const std::vector<JsonReader> items = elements();
    T result;
    result.reserve(items.size());
    for (const JsonReader& item : items) {
      result.push_back(item.template decode<typename T::value_type>());
    }
    return result;
  } else {
    try {
      return value_->template get<T>();
    } catch (const DecodingError& error) {
      throw error.prefixed(codingPath_);
    } catch (const nlohmann::json::exception& error) {
      // A reader that went around the strict layer (nlohmann's own conversions).
      throw otherFailure(error);
    }
  }
}

// Parses JSON text. Fails with a data-corrupted DecodingError when the text is not valid JSON or
// nests arrays and objects deeper than `maximumDepth`.
nlohmann::json parseJson(std::string_view text, int maximumDepth = 512);

}  // namespace zelto
