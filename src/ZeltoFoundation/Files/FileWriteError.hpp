#pragma once

#include <exception>
#include <string>

namespace zelto {

// A file that could not be written. The old file, if any, is left as it was.
class FileWriteError : public std::exception {
 public:
  // `code` is the errno value of the failing call; the description names the path and the system's
  // text for the code.
  FileWriteError(std::string path, int code);

  const std::string& path() const noexcept { return path_; }
  int code() const noexcept { return code_; }
  const char* what() const noexcept override { return description_.c_str(); }

  friend bool operator==(const FileWriteError& a, const FileWriteError& b) {
    return a.path_ == b.path_ && a.code_ == b.code_;
  }

 private:
  std::string path_;
  int code_;
  std::string description_;
};

}  // namespace zelto
