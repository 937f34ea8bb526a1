#include "ZeltoApp/Settings/ProfileFileName.hpp"

namespace zelto {

namespace {

bool isContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::string profileFileName(std::string_view profileName) {
  std::string stem;
  stem.reserve(profileName.size());
  for (const char character : profileName) {
    const auto byte = static_cast<unsigned char>(character);
    const bool unsafe = character == '/' || byte < 0x20 || byte == 0x7F;
    stem += unsafe ? '-' : character;
  }
  const std::size_t first = stem.find_first_not_of(".-");
  stem.erase(0, first == std::string::npos ? stem.size() : first);
  if (stem.size() > longestProfileFileStem) {
    std::size_t cut = longestProfileFileStem;
    while (cut > 0 && isContinuationByte(static_cast<unsigned char>(stem[cut]))) {
      --cut;
    }
    stem.resize(cut);
  }
  if (stem.empty()) {
    stem = "profil";
  }
  return stem + ".zeltoprofile";
}

}  // namespace zelto
