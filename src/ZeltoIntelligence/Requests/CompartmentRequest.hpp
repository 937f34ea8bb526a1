#pragma once

#include <cstdint>
#include <optional>

namespace zelto {

// What a request says about compartments: a number of them, some without a usable number, or
// none at all ("sans compartiments").
class CompartmentRequest {
 public:
  enum class Case { count, some, refused };

  static CompartmentRequest count(std::int64_t compartments) { return CompartmentRequest(Case::count, compartments); }
  static CompartmentRequest some() { return CompartmentRequest(Case::some, 0); }
  static CompartmentRequest refused() { return CompartmentRequest(Case::refused, 0); }

  Case requestCase() const noexcept { return case_; }
  // The number asked for, for the count case only.
  std::optional<std::int64_t> asCount() const {
    return case_ == Case::count ? std::optional<std::int64_t>(count_) : std::nullopt;
  }

  friend bool operator==(const CompartmentRequest&, const CompartmentRequest&) = default;

 private:
  CompartmentRequest(Case requestCase, std::int64_t count) : case_(requestCase), count_(count) {}

  Case case_;
  std::int64_t count_;
};

}  // namespace zelto
