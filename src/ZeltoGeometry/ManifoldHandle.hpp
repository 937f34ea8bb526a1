#pragma once

#include <cstdint>

// The mesh library adapter's solid object; only the kernel's sources see its functions.
struct zb_solid;

namespace zelto {

// Owns one solid object of the mesh adapter and releases it when it goes. Copies of a Solid share
// one handle by reference (std::shared_ptr); the handle itself is never copied.
class ManifoldHandle {
 public:
  // The function that frees the object; none stands for the adapter's own release.
  using ReleaseFunction = void (*)(zb_solid*);

  struct Unchecked {};
  static constexpr Unchecked unchecked{};

  // Takes over a freshly returned object only when it exists and its status is 0. Otherwise it
  // releases the object itself (exactly once) and throws GeometryError: engineException for no
  // object or status 1000, engineFailure for any other status (codes outside 1 to 14 as
  // invalidConstruction).
  explicit ManifoldHandle(zb_solid* pointer, ReleaseFunction release = nullptr);

  // Takes over the object as it is, without looking at it. A null object is kept as a failure that
  // checkStatus() reports as engineException.
  ManifoldHandle(zb_solid* pointer, Unchecked, ReleaseFunction release = nullptr) noexcept;

  ~ManifoldHandle();
  ManifoldHandle(const ManifoldHandle&) = delete;
  ManifoldHandle& operator=(const ManifoldHandle&) = delete;

  const zb_solid* pointer() const noexcept { return pointer_; }

  // Throws GeometryError for a failure status, mapped as by the checking constructor; the object
  // is kept.
  void checkStatus() const;

 private:
  zb_solid* pointer_;
  ReleaseFunction release_;
};

}  // namespace zelto
