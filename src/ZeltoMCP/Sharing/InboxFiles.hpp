#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace zelto {

// The files of one created part in a folder that several writers share: a document and, beside
// it, an optional mesh file with the same base name. A file already there is never replaced: the
// base name takes the first suffix " 2", " 3", … under which both names are free, and each file is
// placed by a rename that refuses an existing name, so writers racing for a name never lose a file.
class InboxFiles {
 public:
  // How many suffixes are tried before giving up: far more than any one second of creations.
  static constexpr int maximumSuffix = 10000;

  // `documentExtension` and `meshExtension` include their dot; no mesh extension means that the
  // part has no mesh file.
  InboxFiles(std::filesystem::path folder, std::string baseName, std::string documentExtension,
             std::optional<std::string> meshExtension);

  // Creates the folder with its missing parents and places the document under the first free
  // name. Throws FileWriteError; nothing stays in the folder then.
  const std::filesystem::path& placeDocument(std::span<const std::uint8_t> bytes);

  // Places the mesh file beside the placed document. When another writer took the mesh name
  // meanwhile, the document moves on to the next suffix free for both. Throws FileWriteError; the
  // document then stays where it is.
  std::filesystem::path placeMesh(std::span<const std::uint8_t> bytes);

  // Where the document is; empty until it is placed.
  const std::filesystem::path& documentPath() const noexcept { return documentPath_; }

 private:
  std::filesystem::path candidate(int suffix, const std::string& extension) const;
  bool meshNameTaken(int suffix) const;
  // Moves `temporary` (or the placed document) to the first suffix from `first` on that is free.
  int placeFrom(int first, const std::filesystem::path& from, const std::string& extension);

  std::filesystem::path folder_;
  std::string baseName_;
  std::string documentExtension_;
  std::optional<std::string> meshExtension_;
  int suffix_ = 0;
  std::filesystem::path documentPath_;
};

}  // namespace zelto
