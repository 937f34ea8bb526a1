#pragma once

// Bytes in JSON are written as padded standard Base64 (RFC 4648, alphabet "A–Z a–z 0–9 + /").

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelto {

std::string base64Encoded(std::span<const std::uint8_t> bytes);

// The bytes of padded standard Base64 text, or nothing when the text is not exactly that: a length
// that is not a multiple of 4, a character outside the alphabet, padding other than at the end, or
// unused bits that are not zero. No whitespace is accepted.
std::optional<std::vector<std::uint8_t>> base64Decoded(std::string_view text);

}  // namespace zelto
