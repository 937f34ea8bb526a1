#include "ZeltoGeometry/ManifoldHandle.hpp"

#include <optional>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshLibrary.hpp"

namespace zelto {

namespace {

// The error a status stands for; nothing for success.
std::optional<GeometryError> failureFor(std::int32_t status) {
  if (status == 0) return std::nullopt;
  if (status == zbStatusException) return GeometryError::engineException();
  // Negative codes are not expected from the adapter; they are failures all the same.
  return GeometryError::engineFailure(engineStatusFromRaw(status).value_or(EngineStatus::invalidConstruction));
}

}  // namespace

ManifoldHandle::ManifoldHandle(zb_solid* pointer, ReleaseFunction release)
    : pointer_(pointer), release_(release != nullptr ? release : &zb_release) {
  if (pointer == nullptr) throw GeometryError::engineException();
  // The destructor does not run for a constructor that throws: a refused object is released here
  // and only here, also when the error itself cannot be made.
  std::optional<GeometryError> failure;
  try {
    failure = failureFor(zb_status(pointer));
  } catch (...) {
    release_(pointer_);
    throw;
  }
  if (failure) {
    release_(pointer_);
    throw *failure;
  }
}

ManifoldHandle::ManifoldHandle(zb_solid* pointer, Unchecked, ReleaseFunction release) noexcept
    : pointer_(pointer), release_(release != nullptr ? release : &zb_release) {}

ManifoldHandle::~ManifoldHandle() {
  if (pointer_ != nullptr) release_(pointer_);
}

void ManifoldHandle::checkStatus() const {
  if (pointer_ == nullptr) throw GeometryError::engineException();
  if (auto failure = failureFor(zb_status(pointer_))) throw *failure;
}

}  // namespace zelto
