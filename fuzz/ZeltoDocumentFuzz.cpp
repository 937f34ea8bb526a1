// Any bytes as a native document: read, and a document that reads is written and read back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "ZeltoExport/Documents/ZeltoDocument.hpp"
#include "ZeltoFoundation/Json/EncodingError.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const zelto::ZeltoDocument document = zelto::ZeltoDocument::read(std::span(data, size));
    // What reads must write (dates beyond the years 0 to 9999 cannot come from text) and read
    // back equal: seconds are whole and every number finite.
    if (!(zelto::ZeltoDocument::read(document.data()) == document)) std::abort();
  } catch (const zelto::ZeltoDocument::ReadError&) {
  }
  return 0;
}
