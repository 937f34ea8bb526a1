#pragma once

// Helpers for enumerations that stand for a fixed set of strings (their raw values): each such
// enumeration offers `rawValue(Enum)` and an array of all its cases.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"

namespace zelto {

// The case among `cases` whose raw value equals `text` exactly (case-sensitive), or nothing.
template <class Enum, std::size_t N>
std::optional<Enum> caseFromRawValue(const std::array<Enum, N>& cases, std::string_view text) {
  for (Enum candidate : cases) {
    if (rawValue(candidate) == text) {
      return candidate;
    }
  }
  return std::nullopt;
}

// Reads a JSON string as one of `cases`; any other string is a data-corrupted error that names
// `typeName`.
template <class Enum, std::size_t N>
Enum decodeRawValue(const JsonReader& reader, const std::array<Enum, N>& cases, std::string_view typeName) {
  const std::string text = reader.string();
  if (std::optional<Enum> found = caseFromRawValue(cases, text)) {
    return *found;
  }
  throw DecodingError::dataCorrupted(
      reader.codingPath(), "Cannot initialize " + std::string(typeName) + " from invalid String value " + text);
}

}  // namespace zelto
