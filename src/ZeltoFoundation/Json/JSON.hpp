#pragma once

// The one JSON value of the system, for JSON whose shape no record type fixes: the tool server's
// protocol lines, tool arguments, results and schemas, and the design assistant's exchange with the
// remote model.

#include <concepts>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace zelto {

class JSON {
 public:
  enum class Case { null, bool_, number, string, array, object };
  using Array = std::vector<JSON>;
  // Keys are unique and kept sorted by their UTF-8 bytes, the order in which they are written.
  using Object = std::map<std::string, JSON, std::less<>>;

  JSON() noexcept : number_(0) {}
  JSON(std::nullptr_t) noexcept : number_(0) {}                       // NOLINT(google-explicit-constructor)
  JSON(bool value) noexcept : case_(Case::bool_), boolean_(value) {}  // NOLINT(google-explicit-constructor)
  // Every number, integers included, is held as a double.
  template <class Number>
  requires(std::is_arithmetic_v<Number> && !std::is_same_v<Number, bool>) JSON(Number value)
  noexcept  // NOLINT
      : case_(Case::number), number_(static_cast<double>(value)) {}
  JSON(const char* text) : JSON(std::string(text)) {}       // NOLINT(google-explicit-constructor)
  JSON(std::string text);                                   // NOLINT(google-explicit-constructor)
  JSON(std::string_view text) : JSON(std::string(text)) {}  // NOLINT(google-explicit-constructor)
  JSON(Array elements);                                     // NOLINT(google-explicit-constructor)
  JSON(Object members);                                     // NOLINT(google-explicit-constructor)
  JSON(const JSON& other);
  JSON(JSON&& other) noexcept;
  JSON& operator=(const JSON& other);
  JSON& operator=(JSON&& other) noexcept;
  ~JSON();

  // A pointer would otherwise become a boolean.
  template <class Pointee>
  JSON(Pointee*) = delete;

  // The value of JSON text. Numbers become doubles (below the smallest one, zero); a repeated key
  // keeps its last value; an escaped surrogate without its partner ("\ud800") reads as U+FFFD.
  // Fails with a data-corrupted DecodingError when the text is not JSON, holds bytes that are not
  // UTF-8 in a string, nests deeper than `maximumDepth` arrays and objects, or holds a number too
  // large for a double (1e400), so that every value read can be written back.
  static JSON parse(std::string_view text, int maximumDepth = 512);

  // The value as one line of compact JSON: keys sorted by their UTF-8 bytes, "/" unescaped, line
  // breaks escaped; an integral number of magnitude below 1e15 is written as an integer (-0 as 0),
  // any other in its shortest round-trip form. Fails with EncodingError for a number that is not
  // finite or a string that is not UTF-8.
  std::string jsonString() const;

  Case jsonCase() const noexcept { return case_; }
  bool isNull() const noexcept { return jsonCase() == Case::null; }

  // The payload when the value has that case, nothing otherwise: the accessors never convert.
  std::optional<bool> bool_() const;
  std::optional<double> number() const;
  const std::string* string() const;
  const Array* array() const;
  const Object* object() const;

  // The member under `key` of an object, or null for a missing key and for every other case. Keys
  // match by canonical equivalence, as strings compare.
  const JSON* operator[](std::string_view key) const;

  // Same case and equal payloads: numbers as doubles (0 equals -0), strings by canonical
  // equivalence, arrays element by element in order, objects member by member whatever their order.
  friend bool operator==(const JSON& a, const JSON& b);

 private:
  void release() noexcept;

  // Texts, arrays and objects live behind a pointer, null when they are empty, so that a value
  // takes 16 bytes: a line of many small values costs little more than its text.
  Case case_ = Case::null;
  union {
    bool boolean_;
    double number_;
    std::string* string_;
    Array* array_;
    Object* object_;
  };
};

// The design assistant's name for the same value.
using JSONValue = JSON;

// Consistent with equality: the case first, then the payload; strings by their normal form,
// objects independently of their members' order.
std::size_t hashValue(const JSON& value);

}  // namespace zelto

template <>
struct std::hash<zelto::JSON> {
  std::size_t operator()(const zelto::JSON& value) const { return zelto::hashValue(value); }
};
