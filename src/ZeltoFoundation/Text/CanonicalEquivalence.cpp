#include "ZeltoFoundation/Text/CanonicalEquivalence.hpp"

#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/stringpiece.h>

#include <algorithm>
#include <cstdint>

namespace zelto {

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string canonicalComposition(std::string_view text) {
  // ICU takes 32-bit lengths; a longer text is compared by its bytes.
  if (isAscii(text) || text.size() > static_cast<std::size_t>(INT32_MAX)) {
    return std::string(text);
  }
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) {
    // ICU without its normalisation data: texts then compare by their bytes.
    return std::string(text);
  }
  std::string composed;
  icu::StringByteSink<std::string> sink(&composed, static_cast<int32_t>(text.size()));
  nfc->normalizeUTF8(0, icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), sink, nullptr, status);
  return U_SUCCESS(status) ? composed : std::string(text);
}

bool canonicallyEquivalent(std::string_view a, std::string_view b) {
  if (a == b) {
    return true;
  }
  if (isAscii(a) && isAscii(b)) {
    return false;
  }
  return canonicalComposition(a) == canonicalComposition(b);
}

}  // namespace zelto
