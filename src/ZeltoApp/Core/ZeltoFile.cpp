#include "ZeltoApp/Core/ZeltoFile.hpp"

#include <cstdint>
#include <optional>
#include <utility>

#include "ZeltoApp/Core/BoundedFileRead.hpp"
#include "ZeltoApp/Core/ProfileFileName.hpp"
#include "ZeltoFoundation/Files/AtomicWrite.hpp"

namespace zelto {

namespace {

// The file's bytes, or nothing when it holds more than `limit`. A file the file system says is
// larger is refused before any byte is read; at most limit + 1 bytes are read otherwise.
std::optional<std::vector<std::uint8_t>> readBounded(const std::filesystem::path& path, std::size_t limit) {
  BoundedFileContents contents;
  try {
    contents = readBoundedFile(path, static_cast<std::int64_t>(limit));
  } catch (const FileReadError&) {
    throw FileDocumentError::corruptFile();
  }
  if (contents.isTooLarge) {
    return std::nullopt;
  }
  return std::move(contents.bytes);
}

template <class Document>
Document readDocument(const std::filesystem::path& path, std::size_t limit) {
  const std::optional<std::vector<std::uint8_t>> bytes = readBounded(path, limit);
  if (!bytes) {
    throw DocumentReadError::foreign();
  }
  return Document::read(*bytes);
}

}  // namespace

ZeltoFile ZeltoFile::read(const std::filesystem::path& path) {
  return ZeltoFile{readDocument<ZeltoDocument>(path, maximumSize)};
}

void ZeltoFile::write(const std::filesystem::path& path) const { atomicWrite(path, data()); }

ZeltoProfileFile ZeltoProfileFile::read(const std::filesystem::path& path) {
  return ZeltoProfileFile{readDocument<PrintProfileDocument>(path, maximumSize)};
}

void ZeltoProfileFile::write(const std::filesystem::path& path) const { atomicWrite(path, data()); }

std::string ZeltoProfileFile::suggestedFileName() const { return profileFileName(document.name); }

}  // namespace zelto
