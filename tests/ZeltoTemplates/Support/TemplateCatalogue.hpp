#pragma once

// Every template of the catalogue, as conformance entries. A new template joins the catalogue here.

#include <vector>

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
#include "ZeltoTemplates/Support/TemplateConformance.hpp"

namespace zelto::testing {

inline std::vector<ConformanceEntry> catalogue() {
  return {
      conformanceEntry<BlockShape>(),
      conformanceEntry<CylinderShape>(),
      conformanceEntry<TubeShape>(),
      conformanceEntry<ConeShape>(),
      conformanceEntry<FrustumShape>(),
      conformanceEntry<FlatRingShape>(),
      conformanceEntry<WedgeShape>(),
      conformanceEntry<SphereShape>(),
      conformanceEntry<CapsuleShape>(),
      conformanceEntry<EllipsoidShape>(),
      conformanceEntry<HexagonalPrismShape>(),
      conformanceEntry<TriangularPrismShape>(),
      conformanceEntry<PyramidShape>(),
      conformanceEntry<ProfileExtrusion>(),
      conformanceEntry<DraftedExtrusion>(),
      conformanceEntry<ProfileRevolution>(),
      conformanceEntry<StructuralProfile>(),
      conformanceEntry<GridfinityBin>(),
      conformanceEntry<Washer>(),
      conformanceEntry<Spacer>(),
      conformanceEntry<InsertBoss>(),
      conformanceEntry<Bushing>(),
      conformanceEntry<AngleBracket>(),
      conformanceEntry<LidBox>(),
      conformanceEntry<CableClip>(),
      conformanceEntry<CableGuide>(),
      conformanceEntry<UBracket>(),
      conformanceEntry<Shim>(),
      conformanceEntry<TubePlug>(),
      conformanceEntry<TubeCap>(),
      conformanceEntry<SnapClip>(),
      conformanceEntry<WallHook>(),
      conformanceEntry<GridfinityBaseplate>(),
      conformanceEntry<GridfinityLabel>(),
      conformanceEntry<Tray>(),
      conformanceEntry<CompartmentBox>(),
      conformanceEntry<BatteryTray>(),
      conformanceEntry<HingedBox>(),
      conformanceEntry<DrawerCabinet>(),
      conformanceEntry<PerforatedPlate>(),
      conformanceEntry<CalibrationCoupon>(),
      conformanceEntry<SpurGear>(),
      conformanceEntry<GroovedPulley>(),
      conformanceEntry<SpokedWheel>(),
      conformanceEntry<RotaryKnob>(),
      conformanceEntry<PrintInPlaceHinge>(),
      conformanceEntry<PhoneStand>(),
      conformanceEntry<DoorStop>(),
      conformanceEntry<Funnel>(),
      conformanceEntry<Planter>(),
      conformanceEntry<Brick>(),
      conformanceEntry<BrickBox>(),
      conformanceEntry<BrickPencilCup>(),
      conformanceEntry<BrickBookend>(),
      conformanceEntry<BrickAdapter>(),
      conformanceEntry<FurnitureHandle>(),
      conformanceEntry<FurnitureFoot>(),
      conformanceEntry<FurnitureRiser>(),
      conformanceEntry<HexKeyHolder>(),
      conformanceEntry<SpoolHolder>(),
      conformanceEntry<ScrewSorter>(),
      conformanceEntry<SpiralPortrait>(),
  };
}

}  // namespace zelto::testing
