#pragma once

// Helpers shared by the document tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ZeltoExport/Documents/DocumentReadError.hpp"

namespace zelto::testing {

inline std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }
inline std::string textOf(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// The error that Document::read throws for `text`.
template <class Document>
DocumentReadError readError(const std::string& text) {
  try {
    (void)Document::read(bytesOf(text));
  } catch (const DocumentReadError& error) {
    return error;
  }
  ADD_FAILURE() << "read " << text;
  return DocumentReadError::foreign();
}

}  // namespace zelto::testing
