#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelto {

// Where an installed scalable font face lives, as fontconfig reports it.
struct FontFile {
  std::string path;
  std::int32_t faceIndex = 0;
  std::string postScriptName;

  bool operator==(const FontFile&) const = default;
};

// Finds installed font faces through fontconfig. File paths only ever come from fontconfig's own
// answers, never from the caller.
class FontLibrary {
 public:
  // The installed face that stands for `postScriptName`: the open face that replaces a font this
  // platform does not ship ("Helvetica-Bold" gives "NimbusSans-Bold"), otherwise the name itself.
  static std::string_view installedName(std::string_view postScriptName);

  // The scalable face whose PostScript name is exactly installedName(postScriptName), or nothing.
  // OpenType and TrueType files are preferred over Type 1 files of the same face.
  static std::optional<FontFile> locate(std::string_view postScriptName);

  // The scalable face that fontconfig ranks first among those drawing every one of `codePoints`,
  // or nothing.
  static std::optional<FontFile> fallback(const std::u32string& codePoints);

 private:
  static std::optional<FontFile> searchFallback(const std::u32string& codePoints);
};

}  // namespace zelto
