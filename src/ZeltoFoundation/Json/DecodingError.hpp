#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace zelto {

// Why a JSON value could not be read into a value of the system. Thrown by the strict readers of
// JsonDecoding.hpp; every module's JSON reading reports through it.
class DecodingError : public std::exception {
 public:
  enum class Kind {
    keyNotFound,    // a required key is missing from an object
    valueNotFound,  // a value is null where one is required
    typeMismatch,   // a value has the wrong JSON type (or a tagged union has not exactly one case)
    dataCorrupted,  // the right type but an unusable value (2.5 for an integer, out of range, bad text)
  };

  // `codingPath` locates the value from the top of the document: keys joined by dots, array
  // positions in brackets ("storage.tolerance._0", "steps[2].inputs"); empty for the top level.
  DecodingError(Kind kind, std::string codingPath, std::string description);

  static DecodingError keyNotFound(std::string codingPath, std::string_view key);
  static DecodingError typeMismatch(std::string codingPath, std::string description);
  static DecodingError valueNotFound(std::string codingPath, std::string description);
  static DecodingError dataCorrupted(std::string codingPath, std::string description);

  Kind kind() const noexcept { return kind_; }
  const std::string& codingPath() const noexcept { return codingPath_; }

  // The sentence that says what went wrong, without the path, e.g.
  // "Invalid number of keys found, expected one." or "No value associated with key \"y\".".
  const std::string& description() const noexcept { return description_; }

  // The full message: the kind, the path and the description, e.g.
  // "Type mismatch at storage: Invalid number of keys found, expected one."
  const char* what() const noexcept override { return message_.c_str(); }

  // The same error seen from a parent value: `parentPath` is put in front of the path. Readers use
  // it to report errors of nested values at their place in the whole document.
  DecodingError prefixed(std::string_view parentPath) const;

  friend bool operator==(const DecodingError& a, const DecodingError& b) {
    return a.kind_ == b.kind_ && a.codingPath_ == b.codingPath_ && a.description_ == b.description_;
  }

 private:
  Kind kind_;
  std::string codingPath_;
  std::string description_;
  std::string message_;
};

// The path of a key below `parentPath` ("a" then "b" gives "a.b").
std::string codingPathOfKey(std::string_view parentPath, std::string_view key);

// The path of an array position below `parentPath` ("a" then 2 gives "a[2]").
std::string codingPathOfIndex(std::string_view parentPath, std::size_t index);

}  // namespace zelto
