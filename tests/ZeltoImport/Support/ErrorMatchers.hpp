#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>

#include "ZeltoImport/ProfileImportError.hpp"

namespace zelto {

// Failed comparisons name the case and its message instead of dumping bytes.
inline void PrintTo(const ProfileImportError& error, std::ostream* out) {
  *out << error.what() << " \"" << error.errorDescription() << "\"";
}

// The error `action` throws, or nothing when it returns normally.
inline std::optional<ProfileImportError> importErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const ProfileImportError& error) {
    return error;
  }
  return std::nullopt;
}

}  // namespace zelto
