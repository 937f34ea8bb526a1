#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace zelto {

// Why a document file could not be read: another kind of file, a file from a newer version of the
// system, or a damaged file. Each document type names the foreign case after itself.
class DocumentReadError : public std::exception {
 public:
  enum class Case {
    newerVersion,  // version(): the file's version
    malformed,     // description(): what the reader found wrong in the body
    foreign,       // not a document of this kind
  };

  static DocumentReadError newerVersion(std::int64_t version);
  static DocumentReadError malformed(std::string description);
  static DocumentReadError foreign();

  Case errorCase() const noexcept { return case_; }
  std::int64_t version() const noexcept { return version_; }
  const std::string& description() const noexcept { return description_; }
  const char* what() const noexcept override { return message_.c_str(); }

  friend bool operator==(const DocumentReadError& a, const DocumentReadError& b) {
    return a.case_ == b.case_ && a.version_ == b.version_ && a.description_ == b.description_;
  }

 private:
  DocumentReadError(Case errorCase, std::int64_t version, std::string description);

  Case case_;
  std::int64_t version_;
  std::string description_;
  std::string message_;
};

}  // namespace zelto
