#pragma once

#include <optional>

#include "ZeltoGeometry/Mesh.hpp"
#include "ZeltoPrintCheck/PrintCheckThresholds.hpp"
#include "ZeltoPrintCheck/PrintFinding.hpp"
#include "ZeltoPrintCheck/PrintReport.hpp"
#include "ZeltoPrintCheck/SlicingAssumptions.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"

namespace zelto {

// Whether a part will print on the user's printer. Pure functions: nothing is kept between calls.
struct PrintCheck {
  // Every check on `mesh`, its findings most severe first, and the estimates. Never fails: a broken
  // mesh is itself a finding, and every other check still runs on it.
  static PrintReport analyze(const Mesh& mesh, const PrintProfile& profile, const PrintCheckThresholds& thresholds,
                             const SlicingAssumptions& assumptions);

  // The bed check alone: whether the part fits on the bed as it lies, turned a quarter turn, or with
  // its bodies laid out differently.
  static std::optional<PrintFinding> bedFinding(const Mesh& mesh, const PrintProfile& profile);
};

}  // namespace zelto
