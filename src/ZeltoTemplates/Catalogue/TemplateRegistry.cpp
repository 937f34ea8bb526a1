#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

#include <algorithm>
#include <atomic>

#include "ZeltoTemplates/Bricks/Brick.hpp"
#include "ZeltoTemplates/Bricks/BrickAdapter.hpp"
#include "ZeltoTemplates/Bricks/BrickBookend.hpp"
#include "ZeltoTemplates/Bricks/BrickBox.hpp"
#include "ZeltoTemplates/Bricks/BrickPencilCup.hpp"
#include "ZeltoTemplates/Fixings/AngleBracket.hpp"
#include "ZeltoTemplates/Fixings/Bushing.hpp"
#include "ZeltoTemplates/Fixings/CableClip.hpp"
#include "ZeltoTemplates/Fixings/CableGuide.hpp"
#include "ZeltoTemplates/Fixings/InsertBoss.hpp"
#include "ZeltoTemplates/Fixings/PerforatedPlate.hpp"
#include "ZeltoTemplates/Fixings/Shim.hpp"
#include "ZeltoTemplates/Fixings/SnapClip.hpp"
#include "ZeltoTemplates/Fixings/Spacer.hpp"
#include "ZeltoTemplates/Fixings/TubeCap.hpp"
#include "ZeltoTemplates/Fixings/TubePlug.hpp"
#include "ZeltoTemplates/Fixings/UBracket.hpp"
#include "ZeltoTemplates/Fixings/WallHook.hpp"
#include "ZeltoTemplates/Fixings/Washer.hpp"
#include "ZeltoTemplates/Home/CalibrationCoupon.hpp"
#include "ZeltoTemplates/Home/DoorStop.hpp"
#include "ZeltoTemplates/Home/Funnel.hpp"
#include "ZeltoTemplates/Home/FurnitureFoot.hpp"
#include "ZeltoTemplates/Home/FurnitureHandle.hpp"
#include "ZeltoTemplates/Home/FurnitureRiser.hpp"
#include "ZeltoTemplates/Home/HexKeyHolder.hpp"
#include "ZeltoTemplates/Home/PhoneStand.hpp"
#include "ZeltoTemplates/Home/Planter.hpp"
#include "ZeltoTemplates/Home/ScrewSorter.hpp"
#include "ZeltoTemplates/Home/SpiralPortrait.hpp"
#include "ZeltoTemplates/Home/SpoolHolder.hpp"
#include "ZeltoTemplates/Mechanisms/GroovedPulley.hpp"
#include "ZeltoTemplates/Mechanisms/PrintInPlaceHinge.hpp"
#include "ZeltoTemplates/Mechanisms/RotaryKnob.hpp"
#include "ZeltoTemplates/Mechanisms/SpokedWheel.hpp"
#include "ZeltoTemplates/Mechanisms/SpurGear.hpp"
#include "ZeltoTemplates/Shapes/BlockShape.hpp"
#include "ZeltoTemplates/Shapes/CapsuleShape.hpp"
#include "ZeltoTemplates/Shapes/ConeShape.hpp"
#include "ZeltoTemplates/Shapes/CylinderShape.hpp"
#include "ZeltoTemplates/Shapes/DraftedExtrusion.hpp"
#include "ZeltoTemplates/Shapes/EllipsoidShape.hpp"
#include "ZeltoTemplates/Shapes/FlatRingShape.hpp"
#include "ZeltoTemplates/Shapes/FrustumShape.hpp"
#include "ZeltoTemplates/Shapes/HexagonalPrismShape.hpp"
#include "ZeltoTemplates/Shapes/ProfileExtrusion.hpp"
#include "ZeltoTemplates/Shapes/ProfileRevolution.hpp"
#include "ZeltoTemplates/Shapes/PyramidShape.hpp"
#include "ZeltoTemplates/Shapes/SphereShape.hpp"
#include "ZeltoTemplates/Shapes/StructuralProfile.hpp"
#include "ZeltoTemplates/Shapes/TriangularPrismShape.hpp"
#include "ZeltoTemplates/Shapes/TubeShape.hpp"
#include "ZeltoTemplates/Shapes/WedgeShape.hpp"
#include "ZeltoTemplates/Storage/BatteryTray.hpp"
#include "ZeltoTemplates/Storage/CompartmentBox.hpp"
#include "ZeltoTemplates/Storage/DrawerCabinet.hpp"
#include "ZeltoTemplates/Storage/GridfinityBaseplate.hpp"
#include "ZeltoTemplates/Storage/GridfinityBin.hpp"
#include "ZeltoTemplates/Storage/GridfinityLabel.hpp"
#include "ZeltoTemplates/Storage/HingedBox.hpp"
#include "ZeltoTemplates/Storage/LidBox.hpp"
#include "ZeltoTemplates/Storage/Tray.hpp"

namespace zelto {

namespace {

std::atomic<int> catalogueBuilds{0};
std::atomic<int> imageTemplateBuilds{0};

// The catalogue's order is part of what users see: keep it as it is.
std::vector<TemplateDescriptor> makeCatalogue() {
  ++catalogueBuilds;
  return {
      TemplateDescriptor::forTemplate<GridfinityBin>(),
      TemplateDescriptor::forTemplate<LidBox>(),
      TemplateDescriptor::forTemplate<CompartmentBox>(),
      TemplateDescriptor::forTemplate<Spacer>(),
      TemplateDescriptor::forTemplate<PerforatedPlate>(),
      TemplateDescriptor::forTemplate<CalibrationCoupon>(),
      TemplateDescriptor::forTemplate<GridfinityBaseplate>(),
      TemplateDescriptor::forTemplate<BatteryTray>(),
      TemplateDescriptor::forTemplate<AngleBracket>(),
      TemplateDescriptor::forTemplate<UBracket>(),
      TemplateDescriptor::forTemplate<WallHook>(),
      TemplateDescriptor::forTemplate<CableClip>(),
      TemplateDescriptor::forTemplate<TubePlug>(),
      TemplateDescriptor::forTemplate<HexKeyHolder>(),
      TemplateDescriptor::forTemplate<PhoneStand>(),
      TemplateDescriptor::forTemplate<DoorStop>(),
      TemplateDescriptor::forTemplate<BlockShape>(),
      TemplateDescriptor::forTemplate<CylinderShape>(),
      TemplateDescriptor::forTemplate<TubeShape>(),
      TemplateDescriptor::forTemplate<SphereShape>(),
      TemplateDescriptor::forTemplate<ConeShape>(),
      TemplateDescriptor::forTemplate<FrustumShape>(),
      TemplateDescriptor::forTemplate<HexagonalPrismShape>(),
      TemplateDescriptor::forTemplate<FlatRingShape>(),
      TemplateDescriptor::forTemplate<ProfileExtrusion>(),
      TemplateDescriptor::forTemplate<ProfileRevolution>(),
      TemplateDescriptor::forTemplate<SpurGear>(),
      TemplateDescriptor::forTemplate<GroovedPulley>(),
      TemplateDescriptor::forTemplate<SpokedWheel>(),
      TemplateDescriptor::forTemplate<RotaryKnob>(),
      TemplateDescriptor::forTemplate<PrintInPlaceHinge>(),
      TemplateDescriptor::forTemplate<HingedBox>(),
      TemplateDescriptor::forTemplate<DrawerCabinet>(),
      TemplateDescriptor::forTemplate<Funnel>(),
      TemplateDescriptor::forTemplate<Planter>(),
      TemplateDescriptor::forTemplate<SpoolHolder>(),
      TemplateDescriptor::forTemplate<Bushing>(),
      TemplateDescriptor::forTemplate<Washer>(),
      TemplateDescriptor::forTemplate<Tray>(),
      TemplateDescriptor::forTemplate<TubeCap>(),
      TemplateDescriptor::forTemplate<Shim>(),
      TemplateDescriptor::forTemplate<SnapClip>(),
      TemplateDescriptor::forTemplate<ScrewSorter>(),
      TemplateDescriptor::forTemplate<CableGuide>(),
      TemplateDescriptor::forTemplate<GridfinityLabel>(),
      TemplateDescriptor::forTemplate<InsertBoss>(),
      TemplateDescriptor::forTemplate<EllipsoidShape>(),
      TemplateDescriptor::forTemplate<CapsuleShape>(),
      TemplateDescriptor::forTemplate<PyramidShape>(),
      TemplateDescriptor::forTemplate<WedgeShape>(),
      TemplateDescriptor::forTemplate<TriangularPrismShape>(),
      TemplateDescriptor::forTemplate<DraftedExtrusion>(),
      TemplateDescriptor::forTemplate<StructuralProfile>(),
      TemplateDescriptor::forTemplate<FurnitureHandle>(),
      TemplateDescriptor::forTemplate<FurnitureFoot>(),
      TemplateDescriptor::forTemplate<FurnitureRiser>(),
      TemplateDescriptor::forTemplate<Brick>(),
      TemplateDescriptor::forTemplate<BrickBox>(),
      TemplateDescriptor::forTemplate<BrickPencilCup>(),
      TemplateDescriptor::forTemplate<BrickBookend>(),
      TemplateDescriptor::forTemplate<BrickAdapter>(),
  };
}

std::vector<TemplateDescriptor> makeImageTemplates() {
  ++imageTemplateBuilds;
  return {descriptor<SpiralPortrait>()};
}

}  // namespace

// Function-local statics: the first caller builds the list while any other waits, and each list
// has its own guard.
const std::vector<TemplateDescriptor>& TemplateRegistry::all() {
  static const std::vector<TemplateDescriptor> catalogue = makeCatalogue();
  return catalogue;
}

const std::vector<TemplateDescriptor>& TemplateRegistry::imageTemplates() {
  static const std::vector<TemplateDescriptor> images = makeImageTemplates();
  return images;
}

std::optional<TemplateDescriptor> TemplateRegistry::descriptor(const TemplateID& id) {
  const std::vector<TemplateDescriptor>& catalogue = all();
  const auto found = std::find_if(catalogue.begin(), catalogue.end(),
                                  [&](const TemplateDescriptor& entry) { return entry.id().rawValue == id.rawValue; });
  return found == catalogue.end() ? std::nullopt : std::optional<TemplateDescriptor>(*found);
}

std::vector<TemplateDescriptor> TemplateRegistry::templates(TemplateFamily family) {
  std::vector<TemplateDescriptor> entries;
  for (const TemplateDescriptor& entry : all()) {
    if (entry.family() == family) {
      entries.push_back(entry);
    }
  }
  return entries;
}

int TemplateRegistry::catalogueBuildCount() { return catalogueBuilds.load(); }

int TemplateRegistry::imageTemplateBuildCount() { return imageTemplateBuilds.load(); }

}  // namespace zelto
