#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <variant>

#include "ZeltoExport/Drawings/TechnicalDrawing.hpp"

namespace zelto {

// What the export code throws. It carries no text of its own: front ends compose what the user
// reads from the case.
class ExportError : public std::exception {
 public:
  // A technical drawing could not be made.
  struct Drawing {
    TechnicalDrawing::Failure failure;
    friend bool operator==(const Drawing&, const Drawing&) = default;
  };

  // A mesh that a file format cannot hold. Meshes from the kernel never give one; meshes from
  // outside callers may, and are refused whole rather than written as a damaged file.
  struct Mesh {
    enum class Problem {
      indexOutOfRange,       // a triangle names a vertex that does not exist
      tooManyTriangles,      // more triangles than the format's count field holds
      coordinateOutOfRange,  // a coordinate that is not finite, or too large to be written
    };
    Problem problem;
    std::uint64_t detail;  // the offending triangle's or vertex's position, or the triangle count
    friend bool operator==(const Mesh&, const Mesh&) = default;
  };

  using Case = std::variant<Drawing, Mesh>;

  static ExportError drawing(TechnicalDrawing::Failure failure);
  static ExportError mesh(Mesh::Problem problem, std::uint64_t detail);

  const Case& errorCase() const noexcept { return case_; }
  // The drawing failure, or nothing for another case.
  std::optional<TechnicalDrawing::Failure> drawingFailure() const noexcept;
  // The mesh problem, or nothing for another case.
  std::optional<Mesh> meshProblem() const noexcept;

  // The case's name only, for diagnostics; never shown to a user.
  const char* what() const noexcept override;

  friend bool operator==(const ExportError& a, const ExportError& b) { return a.case_ == b.case_; }

 private:
  explicit ExportError(Case errorCase) : case_(errorCase) {}

  Case case_;
};

}  // namespace zelto

template <>
struct std::hash<zelto::ExportError> {
  std::size_t operator()(const zelto::ExportError& error) const noexcept;
};
