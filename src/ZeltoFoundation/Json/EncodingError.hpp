#pragma once

#include <exception>
#include <string>

namespace zelto {

// A value that JSON cannot hold: a NaN or infinite number, or text that is not valid UTF-8.
// Thrown by the writers of JsonEncoding.hpp before anything is written.
class EncodingError : public std::exception {
 public:
  explicit EncodingError(std::string description);

  // The sentence that says what could not be written, e.g. "Unable to encode nan directly in JSON."
  const std::string& description() const noexcept { return description_; }
  const char* what() const noexcept override { return description_.c_str(); }

  friend bool operator==(const EncodingError& a, const EncodingError& b) { return a.description_ == b.description_; }

 private:
  std::string description_;
};

}  // namespace zelto
