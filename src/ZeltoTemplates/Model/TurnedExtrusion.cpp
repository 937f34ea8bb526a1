#include "ZeltoTemplates/Model/TurnedExtrusion.hpp"

namespace zelto {

Solid turnedExtrusion(const Profile2D& profile, Millimeters height, Degrees aboutX, Degrees aboutY, Degrees aboutZ) {
  return Solid::extrude(profile, height).rotated(aboutX, aboutY, aboutZ);
}

}  // namespace zelto
