#include "ZeltoApp/Core/BoundedFileRead.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Core/FailureCause.hpp"

namespace zelto {

namespace boundedFileReadDetail {

// The French words of reading for the failure; the system's own text goes to the log.
std::string systemText(int error, const std::filesystem::path& path) {
  return systemFailureCause(error, FileOperation::reading, QString::fromStdString(path.string())).toStdString();
}

// Closes the descriptor on every path.
class Descriptor {
 public:
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  int get() const { return descriptor_; }

 private:
  int descriptor_;
};

}  // namespace boundedFileReadDetail

BoundedFileContents readBoundedFile(const std::filesystem::path& path, std::int64_t limit) {
  using boundedFileReadDetail::Descriptor;
  using boundedFileReadDetail::systemText;
  const std::int64_t bound = std::max<std::int64_t>(limit, 0);
  // Opening a FIFO for reading would wait for a writer: open without waiting, look, then read.
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) {
    const int error = errno;
    throw FileReadError(FileReadError::Case::cannotOpen, systemText(error, path), error);
  }
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) {
    const int error = errno;
    throw FileReadError(FileReadError::Case::readFailed, systemText(error, path), error);
  }
  if (!S_ISREG(status.st_mode)) {
    throw FileReadError(FileReadError::Case::notRegularFile,
                        appText("ce n’est pas un fichier ordinaire.").toStdString());
  }
  if (status.st_size > bound) {
    return BoundedFileContents{{}, static_cast<std::int64_t>(status.st_size), true};
  }
  const int flags = ::fcntl(file.get(), F_GETFL);
  if (flags >= 0) ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);

  // The file may have grown since it was looked at: read one byte past the limit to tell.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min<std::int64_t>(status.st_size, bound) + 1));
  std::size_t filled = 0;
  while (static_cast<std::int64_t>(filled) <= bound) {
    if (filled == bytes.size()) {
      const std::size_t grown = std::min<std::size_t>(bytes.size() * 2, static_cast<std::size_t>(bound) + 1);
      bytes.resize(grown);
    }
    const ssize_t count = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
    if (count < 0) {
      const int error = errno;
      if (error == EINTR) continue;
      throw FileReadError(FileReadError::Case::readFailed, systemText(error, path), error);
    }
    if (count == 0) break;
    filled += static_cast<std::size_t>(count);
  }
  if (static_cast<std::int64_t>(filled) > bound) {
    return BoundedFileContents{{}, static_cast<std::int64_t>(filled), true};
  }
  bytes.resize(filled);
  return BoundedFileContents{std::move(bytes), static_cast<std::int64_t>(filled), false};
}

QString readFailureText(const FileReadError& error) {
  return appText("Impossible de lire ce fichier : %1", QString::fromStdString(error.description()));
}

}  // namespace zelto
