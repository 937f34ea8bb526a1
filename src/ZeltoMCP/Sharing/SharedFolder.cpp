#include "ZeltoMCP/Sharing/SharedFolder.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "ZeltoFoundation/Files/AtomicWrite.hpp"
#include "ZeltoFoundation/Files/FileWriteError.hpp"

namespace zelto {

std::optional<SharedFolder> SharedFolder::group() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0' || home[0] != '/') {
    return std::nullopt;
  }
  const std::filesystem::path parent = std::filesystem::path(home) / ".local" / "share";
  const std::filesystem::path root = parent / appGroup;
  std::error_code error;
  std::filesystem::create_directories(parent, error);
  if (error) {
    return std::nullopt;
  }
  // Only the user may read what clients and the application exchange.
  if (::mkdir(root.c_str(), 0700) != 0 && errno != EEXIST) {
    return std::nullopt;
  }
  if (!std::filesystem::is_directory(root, error)) {
    return std::nullopt;
  }
  return SharedFolder(root);
}

void SharedFolder::write(std::span<const std::uint8_t> bytes, const std::filesystem::path& file) {
  if (const std::filesystem::path folder = file.parent_path(); !folder.empty()) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
      throw FileWriteError(folder.string(), error.value());
    }
  }
  atomicWrite(file, bytes);
}

void SharedFolder::remove(const std::filesystem::path& file) noexcept {
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}

}  // namespace zelto
