#pragma once

#include <array>
#include <string_view>

#include "ZeltoGeometry/Profile2D.hpp"

namespace zelto {

// The section of a tube and of the plug or cap made for it.
enum class TubeSection { round, square };
inline constexpr std::array<TubeSection, 2> allTubeSections{TubeSection::round, TubeSection::square};

// "round" or "square".
std::string_view rawValue(TubeSection section);

// The outline of a section `size` across, centred on the origin: a polygon of the standard
// tessellation with its corners on the circle, or a square whose corners are rounded by a tenth of
// its side, 2 mm at most. Throws GeometryError named "width" for a size that is not strictly
// positive.
Profile2D tubeSectionOutline(TubeSection section, Millimeters size);

}  // namespace zelto
