#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include <QString>

namespace zelto {

// Why a file could not be read. `description` is the cause in French words, a clause to follow
// "Impossible de lire ce fichier : " (the system's own wording goes to the log); `systemError` is
// the errno behind it, 0 when none.
class FileReadError : public std::exception {
 public:
  enum class Case {
    notRegularFile,  // a folder, a pipe, a device or a socket: its content has no end to wait for
    cannotOpen,
    readFailed,
  };

  FileReadError(Case errorCase, std::string description, int systemError = 0)
      : case_(errorCase), description_(std::move(description)), systemError_(systemError) {}

  Case errorCase() const noexcept { return case_; }
  const std::string& description() const noexcept { return description_; }
  int systemError() const noexcept { return systemError_; }
  const char* what() const noexcept override { return description_.c_str(); }

 private:
  Case case_;
  std::string description_;
  int systemError_;
};

// The French sentence a user reads when a file they chose could not be read, the same for every
// import: it says that reading failed, and why in the user's words ("Impossible de lire ce
// fichier : il est introuvable.").
QString readFailureText(const FileReadError& error);

// The content of a file read with an upper bound: the bytes when the file holds at most the
// limit, otherwise only its size, taken from the file system or from the bytes read so far.
struct BoundedFileContents {
  std::vector<std::uint8_t> bytes;
  // The file's size when it is over the limit; the number of bytes otherwise.
  std::int64_t size = 0;
  bool isTooLarge = false;
};

// Opens the file without waiting on it, refuses anything but a regular file, refuses a file the
// file system says is larger than `limit` before reading a byte, and reads at most limit + 1
// bytes (a file that grows while it is read is refused too). Throws FileReadError only.
BoundedFileContents readBoundedFile(const std::filesystem::path& path, std::int64_t limit);

}  // namespace zelto
