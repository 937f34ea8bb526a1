#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zelto {

// Decodes the Unicode scalar that starts at `offset` of UTF-8 `text` and advances `offset` past
// it. Nothing, with `offset` unchanged, for an ill-formed sequence: overlong forms, surrogates,
// values beyond U+10FFFF and sequences cut short by the end of the text. `offset` must lie inside
// the text.
std::optional<char32_t> decodeUtf8Scalar(std::string_view text, std::size_t& offset);

// True for the scalars that end a line: LF, VT, FF, CR, NEL, LINE and PARAGRAPH SEPARATOR.
bool isLineBreak(char32_t scalar);

// True for the scalars of Unicode's White_Space property: the line breaks above, tab, space, the
// no-break and typographic spaces (U+00A0, U+1680, U+2000 to U+200A, U+202F, U+205F, U+3000).
bool isWhiteSpace(char32_t scalar);

// `text` without the scalars at either end for which `isTrimmed` holds. An ill-formed byte is
// content: trimming stops at it.
std::string_view trimmedScalars(std::string_view text, bool (*isTrimmed)(char32_t));

// `bytes` with every ill-formed sequence replaced by U+FFFD, one per maximal subpart (so a
// sequence cut short becomes one replacement character, a stray byte one as well). Well-formed
// text comes back unchanged.
std::string replacingInvalidUtf8(std::string_view bytes);

}  // namespace zelto
