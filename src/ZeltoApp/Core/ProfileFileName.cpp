#include "ZeltoApp/Core/ProfileFileName.hpp"

#include "ZeltoFoundation/Files/FileNames.hpp"

namespace zelto {

std::string profileFileName(std::string_view profileName) {
  std::string stem = fileNameStem(profileName, longestProfileFileStem);
  if (stem.empty()) {
    stem = "profil";
  }
  return stem + ".zeltoprofile";
}

}  // namespace zelto
