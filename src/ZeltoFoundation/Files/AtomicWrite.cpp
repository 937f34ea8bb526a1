#include "ZeltoFoundation/Files/AtomicWrite.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>

#include "ZeltoFoundation/Files/FileNames.hpp"
#include "ZeltoFoundation/Files/FileWriteError.hpp"

namespace zelto {

namespace {

// Closes a descriptor when it goes out of scope, unless it was closed already.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // The result of close(2), which may report a deferred write error.
  int close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

std::filesystem::path folderOf(const std::filesystem::path& path) {
  const std::filesystem::path parent = path.parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

// The bytes that a temporary name adds to the target's: a leading dot, then ".%016llx.tmp".
constexpr std::size_t temporaryNameExtraBytes = 22;

// A new file beside the target, named after it, created exclusively: a name taken by anyone else
// is never reused. The target's name is cut so that the temporary name fits wherever the target's
// does. Gives the descriptor, or throws.
int createTemporary(const std::filesystem::path& target, std::filesystem::path& temporary) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  const std::filesystem::path folder = folderOf(target);
  const std::string targetName(
      cutOnCharacterBoundary(target.filename().native(), longestFileNameBytes - temporaryNameExtraBytes));
  for (int attempt = 0; attempt < 64; ++attempt) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", static_cast<unsigned long long>(random()));
    std::string name(1, '.');
    name.append(targetName).append(suffix);
    temporary = folder / name;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) throw FileWriteError(target.string(), errno);
  }
  throw FileWriteError(target.string(), EEXIST);
}

// 0, or the errno value of the first call that failed.
int writeAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t result = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (result < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    written += static_cast<std::size_t>(result);
  }
  return 0;
}

// Writes, flushes and closes the temporary file.
int fill(Descriptor& file, std::span<const std::uint8_t> bytes) {
  if (const int code = writeAll(file.get(), bytes)) return code;
  if (::fsync(file.get()) != 0) return errno;
  if (file.close() != 0) return errno;
  return 0;
}

// The rename is durable once the folder's entry is on disk. The new file is in place already, so a
// folder that cannot be flushed is not reported as a failed write.
void flushFolderOf(const std::filesystem::path& path) {
  Descriptor folder(::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() >= 0) ::fsync(folder.get());
}

}  // namespace

std::filesystem::path writeTemporaryFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
  std::filesystem::path temporary;
  Descriptor file(createTemporary(target, temporary));
  if (const int code = fill(file, bytes)) {
    ::unlink(temporary.c_str());
    throw FileWriteError(target.string(), code);
  }
  return temporary;
}

void atomicWrite(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
    throw FileWriteError(path.string(), EISDIR);
  }
  const std::filesystem::path temporary = writeTemporaryFile(path, bytes);
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int code = errno;
    ::unlink(temporary.c_str());
    throw FileWriteError(path.string(), code);
  }
  flushFolderOf(path);
}

bool renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    flushFolderOf(to);
    return true;
  }
  int code = errno;
  if (code == EINVAL || code == ENOSYS) {
    // File systems without the flag: a hard link is never made over an existing name either.
    if (::link(from.c_str(), to.c_str()) == 0) {
      ::unlink(from.c_str());
      flushFolderOf(to);
      return true;
    }
    code = errno;
  }
  if (code == EEXIST) return false;
  throw FileWriteError(to.string(), code);
}

}  // namespace zelto
