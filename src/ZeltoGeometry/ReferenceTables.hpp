#pragma once

#include <vector>

#include "ZeltoGeometry/ClearanceSeries.hpp"
#include "ZeltoGeometry/HeatSetInsertHole.hpp"
#include "ZeltoGeometry/MetricSize.hpp"
#include "ZeltoGeometry/PlainWasher.hpp"
#include "ZeltoGeometry/PrintClearance.hpp"
#include "ZeltoGeometry/Units.hpp"

// Fastener data that printed parts are sized against. Every lookup is total and pure.
namespace zelto::ReferenceTables {

// The coarse-series thread pitch (ISO 261).
Millimeters coarsePitch(MetricSize size);

// The clearance-hole diameter of the series (ISO 273).
Millimeters clearanceHole(MetricSize size, ClearanceSeries series);

// The hole for a heat-set threaded insert of the size.
HeatSetInsertHole heatSetInsertHole(MetricSize size);

// The normal-series plain washer (ISO 7089): d1, d2 and h.
PlainWasher plainWasher(MetricSize size);

// Measured clearances per nozzle and material; none are known yet.
extern const std::vector<PrintClearance> printClearances;

}  // namespace zelto::ReferenceTables
