#include "ZeltoMCP/Sharing/InboxFiles.hpp"

#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "ZeltoFoundation/Files/AtomicWrite.hpp"
#include "ZeltoFoundation/Files/FileWriteError.hpp"

namespace zelto {

InboxFiles::InboxFiles(std::filesystem::path folder, std::string baseName, std::string documentExtension,
                       std::optional<std::string> meshExtension)
    : folder_(std::move(folder)),
      baseName_(std::move(baseName)),
      documentExtension_(std::move(documentExtension)),
      meshExtension_(std::move(meshExtension)) {}

std::filesystem::path InboxFiles::candidate(int suffix, const std::string& extension) const {
  std::string name = baseName_;
  if (suffix > 1) {
    name += ' ' + std::to_string(suffix);
  }
  return folder_ / (name + extension);
}

bool InboxFiles::meshNameTaken(int suffix) const {
  if (!meshExtension_) {
    return false;
  }
  std::error_code error;
  return std::filesystem::symlink_status(candidate(suffix, *meshExtension_), error).type() !=
         std::filesystem::file_type::not_found;
}

int InboxFiles::placeFrom(int first, const std::filesystem::path& from, const std::string& extension) {
  for (int suffix = first; suffix <= maximumSuffix; ++suffix) {
    if (meshNameTaken(suffix)) {
      continue;
    }
    if (renameWithoutReplacing(from, candidate(suffix, extension))) {
      return suffix;
    }
  }
  throw FileWriteError(candidate(maximumSuffix, extension).string(), EEXIST);
}

const std::filesystem::path& InboxFiles::placeDocument(std::span<const std::uint8_t> bytes) {
  if (folder_.empty()) {
    throw FileWriteError(folder_.string(), ENOENT);  // never the working folder by accident
  }
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  if (error) {
    throw FileWriteError(folder_.string(), error.value());
  }
  const std::filesystem::path temporary = writeTemporaryFile(candidate(1, documentExtension_), bytes);
  try {
    suffix_ = placeFrom(1, temporary, documentExtension_);
  } catch (const FileWriteError&) {
    ::unlink(temporary.c_str());
    throw;
  }
  documentPath_ = candidate(suffix_, documentExtension_);
  return documentPath_;
}

std::filesystem::path InboxFiles::placeMesh(std::span<const std::uint8_t> bytes) {
  const std::string& extension = meshExtension_.value();
  const std::filesystem::path temporary = writeTemporaryFile(candidate(suffix_, extension), bytes);
  try {
    while (!renameWithoutReplacing(temporary, candidate(suffix_, extension))) {
      suffix_ = placeFrom(suffix_ + 1, documentPath_, documentExtension_);
      documentPath_ = candidate(suffix_, documentExtension_);
    }
  } catch (const FileWriteError&) {
    ::unlink(temporary.c_str());
    throw;
  }
  return candidate(suffix_, extension);
}

}  // namespace zelto
