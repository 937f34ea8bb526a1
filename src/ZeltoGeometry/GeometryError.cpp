#include "ZeltoGeometry/GeometryError.hpp"

#include <string>
#include <utility>

#include "ZeltoFoundation/Hashing.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshLibrary.hpp"

namespace zelto {

std::optional<EngineStatus> engineStatusFromRaw(std::int32_t raw) {
  if (raw < 1 || raw > 14) {
    return std::nullopt;
  }
  return static_cast<EngineStatus>(raw);
}

std::string_view engineStatusName(EngineStatus status) {
  switch (status) {
    case EngineStatus::nonFiniteVertex:
      return "nonFiniteVertex";
    case EngineStatus::notManifold:
      return "notManifold";
    case EngineStatus::vertexOutOfBounds:
      return "vertexOutOfBounds";
    case EngineStatus::propertiesWrongLength:
      return "propertiesWrongLength";
    case EngineStatus::missingPositionProperties:
      return "missingPositionProperties";
    case EngineStatus::mergeVectorsDifferentLengths:
      return "mergeVectorsDifferentLengths";
    case EngineStatus::mergeIndexOutOfBounds:
      return "mergeIndexOutOfBounds";
    case EngineStatus::transformWrongLength:
      return "transformWrongLength";
    case EngineStatus::runIndexWrongLength:
      return "runIndexWrongLength";
    case EngineStatus::faceIDWrongLength:
      return "faceIDWrongLength";
    case EngineStatus::invalidConstruction:
      return "invalidConstruction";
    case EngineStatus::resultTooLarge:
      return "resultTooLarge";
    case EngineStatus::invalidTangents:
      return "invalidTangents";
    case EngineStatus::cancelled:
      return "cancelled";
  }
  return "unknown";
}

GeometryError::GeometryError(Case kind, std::string name, std::string reason, std::optional<EngineStatus> status)
    : case_(kind), name_(std::move(name)), reason_(std::move(reason)), status_(status) {
  switch (case_) {
    case Case::invalidParameter:
      description_ = "Paramètre « " + name_ + " » invalide : " + reason_;
      break;
    case Case::engineFailure:
      description_ = std::string(zb_library_name()) + " a renvoyé un solide invalide (" +
                     std::string(engineStatusName(*status_)) + ").";
      break;
    case Case::engineException:
      description_ = std::string(zb_library_name()) + " a levé une exception.";
      break;
  }
}

GeometryError GeometryError::invalidParameter(std::string name, std::string reason) {
  return GeometryError(Case::invalidParameter, std::move(name), std::move(reason), std::nullopt);
}

GeometryError GeometryError::engineFailure(EngineStatus status) {
  return GeometryError(Case::engineFailure, {}, {}, status);
}

GeometryError GeometryError::engineException() { return GeometryError(Case::engineException, {}, {}, std::nullopt); }

}  // namespace zelto

std::size_t std::hash<zelto::GeometryError>::operator()(const zelto::GeometryError& error) const noexcept {
  std::size_t seed = static_cast<std::size_t>(error.kind());
  seed = zelto::hashCombine(seed, std::hash<std::string>{}(error.name()));
  seed = zelto::hashCombine(seed, std::hash<std::string>{}(error.reason()));
  if (const auto status = error.status()) {
    seed = zelto::hashCombine(seed, static_cast<std::size_t>(static_cast<std::int32_t>(*status)));
  }
  return seed;
}
