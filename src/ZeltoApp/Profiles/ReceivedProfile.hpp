#pragma once

#include <filesystem>
#include <variant>

#include "ZeltoApp/Core/AppError.hpp"
#include "ZeltoExport/Documents/PrintProfileDocument.hpp"

namespace zelto {

// A printer profile file that someone sent: its document, or why it cannot be added, in the words
// the window shows. The file is checked as regular and refused before it is read past the profile
// size limit.
std::variant<PrintProfileDocument, AppError> readReceivedProfile(const std::filesystem::path& path);

}  // namespace zelto
