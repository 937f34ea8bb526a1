#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zelto {

// The failure codes of the mesh library (0, success, has no case).
enum class EngineStatus : std::int32_t {
  nonFiniteVertex = 1,
  notManifold = 2,
  vertexOutOfBounds = 3,
  propertiesWrongLength = 4,
  missingPositionProperties = 5,
  mergeVectorsDifferentLengths = 6,
  mergeIndexOutOfBounds = 7,
  transformWrongLength = 8,
  runIndexWrongLength = 9,
  faceIDWrongLength = 10,
  invalidConstruction = 11,
  resultTooLarge = 12,
  invalidTangents = 13,
  cancelled = 14,
};

// The case for a raw value 1 to 14; nothing for any other number.
std::optional<EngineStatus> engineStatusFromRaw(std::int32_t raw);

// The case's name, e.g. "notManifold".
std::string_view engineStatusName(EngineStatus status);

// The one error of geometry operations, with French descriptions.
class GeometryError : public std::exception {
 public:
  enum class Case {
    invalidParameter,  // an input was refused before the mesh library was called
    engineFailure,     // the mesh library built a result but reported it invalid
    engineException,   // the mesh library raised an exception or returned no object
  };

  // `name` is the operation's own parameter name in English ("width", "points.x"), `reason` a
  // French sentence.
  static GeometryError invalidParameter(std::string name, std::string reason);
  static GeometryError engineFailure(EngineStatus status);
  static GeometryError engineException();

  Case kind() const noexcept { return case_; }
  // The parameter's name and the reason for `invalidParameter`; empty for the other cases.
  const std::string& name() const noexcept { return name_; }
  const std::string& reason() const noexcept { return reason_; }
  // The status for `engineFailure`; nothing for the other cases.
  std::optional<EngineStatus> status() const noexcept { return status_; }

  // "Paramètre « width » invalide : …", "<library> a renvoyé un solide invalide (notManifold).",
  // "<library> a levé une exception.", the library named as the mesh adapter names it.
  const std::string& description() const noexcept { return description_; }
  const char* what() const noexcept override { return description_.c_str(); }

  friend bool operator==(const GeometryError& a, const GeometryError& b) {
    return a.case_ == b.case_ && a.name_ == b.name_ && a.reason_ == b.reason_ && a.status_ == b.status_;
  }
  friend bool operator!=(const GeometryError& a, const GeometryError& b) { return !(a == b); }

 private:
  GeometryError(Case kind, std::string name, std::string reason, std::optional<EngineStatus> status);

  Case case_;
  std::string name_;
  std::string reason_;
  std::optional<EngineStatus> status_;
  std::string description_;
};

}  // namespace zelto

template <>
struct std::hash<zelto::GeometryError> {
  std::size_t operator()(const zelto::GeometryError& error) const noexcept;
};
