#pragma once

#include <cstdint>
#include <optional>

namespace zelto {

// How one request is sampled; an unset field leaves the model's default.
struct GenerationOptions {
  std::optional<double> temperature;
  std::optional<std::int64_t> maximumResponseTokens;
  friend bool operator==(const GenerationOptions&, const GenerationOptions&) = default;
};

}  // namespace zelto
