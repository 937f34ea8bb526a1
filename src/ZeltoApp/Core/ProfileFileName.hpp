#pragma once

#include <string>
#include <string_view>

namespace zelto {

// The longest stem of a suggested profile file name, in UTF-8 bytes.
inline constexpr std::size_t longestProfileFileStem = 200;

// The file name a printer profile is saved under for sharing: its name followed by
// ".zeltoprofile". A profile's name may come from a received file ("../../.bashrc"), so it goes
// through the rule of every name made from a title (`fileNameStem`: no "/", control,
// bidirectional or invisible format character, no leading dot, hyphen or space, at most 200
// bytes), and an empty stem is "profil".
std::string profileFileName(std::string_view profileName);

}  // namespace zelto
