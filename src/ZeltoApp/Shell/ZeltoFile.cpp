#include "ZeltoApp/Shell/ZeltoFile.hpp"

#include <algorithm>
#include <fstream>
#include <optional>

#include "ZeltoApp/Settings/ProfileFileName.hpp"
#include "ZeltoFoundation/Files/AtomicWrite.hpp"

namespace zelto {

namespace {

// The file's bytes, or nothing when it holds more than `limit`; at most limit + 1 bytes are read.
std::optional<std::vector<std::uint8_t>> readBounded(const std::filesystem::path& path, std::size_t limit) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    throw FileDocumentError::corruptFile();
  }
  std::ifstream stream(path, std::ios::binary);
  if (!stream) {
    throw FileDocumentError::corruptFile();
  }
  std::vector<std::uint8_t> bytes;
  std::vector<char> chunk(64 * 1024);
  while (stream && bytes.size() <= limit) {
    const std::size_t wanted = std::min(chunk.size(), limit + 1 - bytes.size());
    stream.read(chunk.data(), static_cast<std::streamsize>(wanted));
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + stream.gcount());
  }
  if (stream.bad()) {
    throw FileDocumentError::corruptFile();
  }
  if (bytes.size() > limit) {
    return std::nullopt;
  }
  return bytes;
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
