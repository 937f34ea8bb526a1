#pragma once

#include <span>
#include <string>

#include "ZeltoTemplates/Model/LuminanceGrid.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"

namespace zelto {

// What a project keeps of a template that carries a picture: its values and the picture's grid.
struct ImageProjectState {
  ParameterValues values;
  LuminanceGrid image;

  // Compact JSON {"values": …, "image": …}, the keys in that order, each in its own JSON form.
  // Throws EncodingError for values JSON cannot hold.
  std::string json() const;
  // Both keys are required; other keys are ignored. Throws DecodingError.
  static ImageProjectState fromJson(std::span<const std::uint8_t> bytes);

  friend bool operator==(const ImageProjectState&, const ImageProjectState&) = default;
};

}  // namespace zelto
