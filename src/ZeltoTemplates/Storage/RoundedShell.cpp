#include "ZeltoTemplates/Storage/RoundedShell.hpp"

#include <algorithm>

#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoTemplates/Building/BottomChamfer.hpp"

namespace zelto {

RoundedShell RoundedShell::make(Millimeters width, Millimeters depth, Millimeters height, Millimeters wall,
                                Millimeters floor, Millimeters cornerRadius, const PrintProfile& profile) {
  const Profile2D outline = Profile2D::roundedRectangle(width, depth, cornerRadius, Tessellation::standard);
  Solid outerBody = Solid::extrude(outline, height);
  // 1 mm above the rim, so that the top is cut open cleanly.
  const Solid cavity = Solid::extrude(outline.offset(-wall), height - floor + 1).translated(0, 0, floor);
  Solid shell = chamferingBottom(outerBody.subtracting(cavity), bottomBevel(floor, cornerRadius, profile));
  return {std::move(outerBody), std::move(shell)};
}

Millimeters RoundedShell::bottomBevel(Millimeters floor, Millimeters cornerRadius, const PrintProfile& profile) {
  Millimeters chamfer = std::min(profile.edgeRadius, floor / 2);
  if (cornerRadius > Millimeters::zero) {
    chamfer = std::min(chamfer, cornerRadius / 2);
  }
  return chamfer;
}

}  // namespace zelto
