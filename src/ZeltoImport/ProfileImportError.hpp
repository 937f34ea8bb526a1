#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "ZeltoGeometry/Point2D.hpp"
#include "ZeltoTemplates/Model/LocalizedText.hpp"

namespace zelto {

// The one error of the outline import: its case and the case's payload, with a French message.
// Equal when case and payload are equal; malformed without a line differs from malformed at line 0.
class ProfileImportError : public std::exception {
 public:
  // In declaration order, which is also the ordinal that hashing feeds first.
  enum class Case {
    fileTooLarge,
    imageTooLarge,
    binaryDXF,
    malformed,
    unsupportedEntity,
    unsupportedUnit,
    unknownUnit,
    tooManyEntities,
    tooManyContours,
    noContour,
    openContour,
    intersection,
    degenerateContour,
    contourTooDetailed,
    tooLarge,
    notPlanar,
  };

  // Width and height of a refused outline, in millimetres.
  struct Extent {
    double width = 0.0;
    double height = 0.0;
    friend bool operator==(const Extent&, const Extent&) = default;
  };

  // Nothing; a byte count or a count; an optional 1-based line; a name; a point; an extent.
  using Payload = std::variant<std::monostate, std::int64_t, std::optional<std::int64_t>, std::string, Point2D, Extent>;

  static ProfileImportError fileTooLarge(std::int64_t bytes);
  static ProfileImportError imageTooLarge(std::int64_t bytes);
  static ProfileImportError binaryDXF();
  static ProfileImportError malformed(std::optional<std::int64_t> line);
  static ProfileImportError unsupportedEntity(std::string name);
  static ProfileImportError unsupportedUnit(std::string unit);
  static ProfileImportError unknownUnit();
  static ProfileImportError tooManyEntities();
  static ProfileImportError tooManyContours(std::int64_t count);
  static ProfileImportError noContour();
  static ProfileImportError openContour(Point2D at);
  static ProfileImportError intersection(Point2D at);
  static ProfileImportError degenerateContour(Point2D at);
  static ProfileImportError contourTooDetailed(std::int64_t points);
  static ProfileImportError tooLarge(double width, double height);
  static ProfileImportError notPlanar();

  Case errorCase() const noexcept { return case_; }
  const Payload& payload() const noexcept { return payload_; }

  // The French sentence for the user, in the "ZeltoImport" text domain, numbers written for the
  // current locale.
  LocalizedText message() const;
  // The message resolved for the current locale.
  std::string errorDescription() const;
  // The case's name only, for diagnostics.
  const char* what() const noexcept override;

  friend bool operator==(const ProfileImportError& a, const ProfileImportError& b) {
    return a.case_ == b.case_ && a.payload_ == b.payload_;
  }

 private:
  ProfileImportError(Case kind, Payload payload);

  Case case_;
  Payload payload_;
};

std::size_t hashValue(const ProfileImportError& error);

}  // namespace zelto

template <>
struct std::hash<zelto::ProfileImportError> {
  std::size_t operator()(const zelto::ProfileImportError& error) const { return zelto::hashValue(error); }
};
