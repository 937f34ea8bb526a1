#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace zelto {

// Decodes the Unicode scalar that starts at `offset` of UTF-8 `text` and advances `offset` past
// it. Nothing, with `offset` unchanged, for an ill-formed sequence: overlong forms, surrogates,
// values beyond U+10FFFF and sequences cut short by the end of the text. `offset` must lie inside
// the text.
std::optional<char32_t> decodeUtf8Scalar(std::string_view text, std::size_t& offset);

// True for the scalars that end a line: LF, VT, FF, CR, NEL, LINE and PARAGRAPH SEPARATOR.
bool isLineBreak(char32_t scalar);

}  // namespace zelto
