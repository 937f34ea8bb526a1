#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelto {

// The longest file name, in bytes, that the usual Linux file systems accept.
inline constexpr std::size_t longestFileNameBytes = 255;

// The longest part of a file name taken from a title, in bytes: room stays for an extension, a
// date, a " 9999" that keeps an existing file, and the hidden temporary name of an atomic write.
inline constexpr std::size_t longestTitleStemBytes = 200;

// `text` cut to at most `maximumBytes` bytes, never inside a UTF-8 sequence.
std::string_view cutOnCharacterBoundary(std::string_view text, std::size_t maximumBytes);

// The part of a file name made from a title that someone typed, received or was sent. The name
// stays inside its folder and cannot pose as something else: ill-formed UTF-8 becomes U+FFFD;
// "/", NUL and every other control character, the line and paragraph separators, the
// bidirectional marks and overrides (which make "Bac<RLO>lts.exe" read as "Bacexe.stl"), and each
// scalar for which `alsoReplaced` holds become "-"; the other invisible format characters (the
// byte order mark U+FEFF, the zero-width space and joiners U+200B to U+200D, the word joiner and
// invisible operators U+2060 to U+2064, the soft hyphen, the tags, …) go, before anything else,
// so that none of them hides what the name starts with; leading dots, hyphens and white space go
// (no hidden file, no name read as an option), and so does trailing white space; the rest is cut
// to `maximumBytes` on a character boundary. Empty when nothing is left: the caller names the file
// then.
std::string fileNameStem(std::string_view title, std::size_t maximumBytes = longestTitleStemBytes,
                         bool (*alsoReplaced)(char32_t) = nullptr);

// The stem of a part's files when its title leaves nothing for a name.
inline constexpr std::string_view untitledPartFileStem = "Zelto";

// The stem of every file a part is saved, exported, handed to a slicer or created under, whichever
// program or way it leaves by: `fileNameStem` of its title, or `untitledPartFileStem` when that
// leaves nothing.
std::string partFileStem(std::string_view title, std::size_t maximumBytes = longestTitleStemBytes,
                         bool (*alsoReplaced)(char32_t) = nullptr);

}  // namespace zelto
