#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace zelto {

// A mesh that a file format cannot hold. Meshes from the kernel never give one; meshes from
// outside callers may, and are refused whole rather than written as a damaged file.
class ExportError : public std::exception {
 public:
  enum class Case {
    indexOutOfRange,       // a triangle names a vertex that does not exist
    tooManyTriangles,      // more triangles than the format's count field holds
    coordinateOutOfRange,  // a coordinate that is not finite, or too large to be written
  };

  // `detail` is the offending triangle's or vertex's position, or the triangle count.
  ExportError(Case errorCase, std::uint64_t detail);

  Case errorCase() const noexcept { return case_; }
  std::uint64_t detail() const noexcept { return detail_; }
  const char* what() const noexcept override { return description_.c_str(); }

  friend bool operator==(const ExportError& a, const ExportError& b) {
    return a.case_ == b.case_ && a.detail_ == b.detail_;
  }

 private:
  Case case_;
  std::uint64_t detail_;
  std::string description_;
};

}  // namespace zelto
