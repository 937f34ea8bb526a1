// Any bytes as a printer-profile document: read, and a document that reads is written and read back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "ZeltoExport/Documents/PrintProfileDocument.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const zelto::PrintProfileDocument document = zelto::PrintProfileDocument::read(std::span(data, size));
    if (!(zelto::PrintProfileDocument::read(document.data()) == document)) std::abort();
  } catch (const zelto::PrintProfileDocument::ReadError&) {
  }
  return 0;
}
