#pragma once

#include <string_view>

namespace zelto {

// Tab and the Unicode space separators (general category Zs): the blanks that surround values in
// SVG attributes and DXF lines. Line breaks are not blanks.
bool isBlank(char32_t scalar);

// `text` without its leading and trailing blanks. Ill-formed UTF-8 bytes count as content.
std::string_view trimmedBlanks(std::string_view text);

}  // namespace zelto
