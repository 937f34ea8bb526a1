#pragma once

#include <cstddef>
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

  using Case = std::variant<Drawing>;

  static ExportError drawing(TechnicalDrawing::Failure failure);

  const Case& errorCase() const noexcept { return case_; }
  // The drawing failure, or nothing for another case.
  std::optional<TechnicalDrawing::Failure> drawingFailure() const noexcept;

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
