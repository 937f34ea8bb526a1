#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "ZeltoImport/ProfileImportError.hpp"

namespace zelto {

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
