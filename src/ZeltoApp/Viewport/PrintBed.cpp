#include "ZeltoApp/Viewport/PrintBed.hpp"

namespace zelto {

PrintBed::PrintBed(Millimeters width, Millimeters depth, const std::optional<BoundingBox>& around) {
  double centreX = 0.0;
  double centreY = 0.0;
  if (around) {
    centreX = (around->min.x + around->max.x).value / 2.0;
    centreY = (around->min.y + around->max.y).value / 2.0;
  }
  const double halfWidth = width.value / 2.0;
  const double halfDepth = depth.value / 2.0;
  minimum = {centreX - halfWidth, centreY - halfDepth};
  maximum = {centreX + halfWidth, centreY + halfDepth};
}

}  // namespace zelto
