#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace zelto::testing {

// A small file system of its own (tmpfs) in a new temporary folder, for as long as the object
// lives. Mounting needs the right to mount (root, or CAP_SYS_ADMIN): elsewhere `mounted()` is false
// and `refusal()` says why, and the test is then to be skipped.
class MountedDisk {
 public:
  // `options` are tmpfs's own: "size=6m,mode=0700".
  explicit MountedDisk(const char* options) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zelto-disk-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      refusal_ = std::strerror(errno);
      return;
    }
    if (::mount("tmpfs", pattern.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options) != 0) {
      refusal_ = std::strerror(errno);
      std::filesystem::remove(pattern);
      return;
    }
    path_ = pattern;
  }
  ~MountedDisk() {
    if (path_.empty()) return;
    ::umount2(path_.c_str(), MNT_DETACH);
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  MountedDisk(const MountedDisk&) = delete;
  MountedDisk& operator=(const MountedDisk&) = delete;

  bool mounted() const { return !path_.empty(); }
  const std::string& refusal() const { return refusal_; }
  const std::filesystem::path& path() const { return path_; }

  // Turns the file system read-only, as the system does with a disk that failed; false when it
  // could not.
  bool makeReadOnly() {
    return ::mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
  }

 private:
  std::filesystem::path path_;
  std::string refusal_;
};

}  // namespace zelto::testing
