#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "ZeltoApp/Core/ContentTypes.hpp"
#include "ZeltoExport/Documents/PrintProfileDocument.hpp"
#include "ZeltoExport/Documents/ZeltoDocument.hpp"

namespace zelto {

// A path that holds no regular file's content (a folder, a link to one, a pipe, a device). It
// carries no text: a caller that reports it chooses its words.
class FileDocumentError : public std::exception {
 public:
  enum class Case { corruptFile };
  static FileDocumentError corruptFile() { return FileDocumentError(); }
  Case errorCase() const noexcept { return Case::corruptFile; }
  const char* what() const noexcept override { return "corruptFile"; }
};

// The native document as a file: reading checks it is a regular file no larger than any document
// the application writes, then hands the bytes to the document's reader; writing is atomic.
struct ZeltoFile {
  // Larger files are not native documents: they are refused as foreign before being read whole.
  static constexpr std::size_t maximumSize = 20 * 1024 * 1024;

  ZeltoDocument document;

  static std::vector<ContentType> readableContentTypes() { return {ContentType::zeltoDocument()}; }
  static std::vector<ContentType> writableContentTypes() { return readableContentTypes(); }

  // Throws FileDocumentError, or the reader's DocumentReadError unchanged.
  static ZeltoFile read(const std::filesystem::path& path);
  // The document's bytes; the encoder's error passes unchanged.
  std::vector<std::uint8_t> data() const { return document.data(); }
  // Writes the bytes atomically: the file holds the old document or the whole new one.
  void write(const std::filesystem::path& path) const;
};

// A printer profile as a file, also handed to other users: its suggested file name is the
// profile's name made safe as a file name.
struct ZeltoProfileFile {
  static constexpr std::size_t maximumSize = 1024 * 1024;

  PrintProfileDocument document;

  static std::vector<ContentType> readableContentTypes() { return {ContentType::zeltoProfile()}; }
  static std::vector<ContentType> writableContentTypes() { return readableContentTypes(); }

  static ZeltoProfileFile read(const std::filesystem::path& path);
  std::vector<std::uint8_t> data() const { return document.data(); }
  void write(const std::filesystem::path& path) const;

  // The profile's name followed by ".zeltoprofile", made harmless (see `profileFileName`).
  std::string suggestedFileName() const;
};

}  // namespace zelto
