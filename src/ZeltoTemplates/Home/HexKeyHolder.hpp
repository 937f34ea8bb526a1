#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/MetricSize.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A block, centred on the origin and printed as it stands, with one hexagonal socket per key of the
// metric series between two sizes, in a row from the smallest (left, -x) to the largest, each the
// key's size across flats plus the printer's fit clearance on each flank, the size engraved in front
// (-y) of it; optional screw tabs at both ends fix it to a bench.
struct HexKeyHolder {
  // The metric hex key series, in millimetres across flats.
  enum class KeySize { mm1_5, mm2, mm2_5, mm3, mm4, mm5, mm6, mm8, mm10 };
  static constexpr std::array<KeySize, 9> allKeySizes{KeySize::mm1_5, KeySize::mm2, KeySize::mm2_5,
                                                      KeySize::mm3,   KeySize::mm4, KeySize::mm5,
                                                      KeySize::mm6,   KeySize::mm8, KeySize::mm10};

  struct Parameters {
    KeySize smallestKey;
    KeySize largestKey;
    Millimeters height;
    Millimeters floorThickness;
    Millimeters wallThickness;
    bool labels;
    bool mountingTab;
    MetricSize screwSize;

    static constexpr auto fields() {
      return std::tuple(
          recordField("smallestKey", &Parameters::smallestKey, allKeySizes),
          recordField("largestKey", &Parameters::largestKey, allKeySizes), recordField("height", &Parameters::height),
          recordField("floorThickness", &Parameters::floorThickness),
          recordField("wallThickness", &Parameters::wallThickness), recordField("labels", &Parameters::labels),
          recordField("mountingTab", &Parameters::mountingTab),
          recordField("screwSize", &Parameters::screwSize, allMetricSizes));
    }

    // How many keys the holder takes: 0 when the largest is smaller than the smallest.
    std::int64_t keyCount() const;
    // The keys' sizes across flats, smallest first.
    std::vector<double> keySizes() const;
    // The sockets across flats, widened by the fit clearance on each flank.
    std::vector<double> socketSizes(const PrintProfile& profile) const;
    // The sockets' centres along x.
    std::vector<double> socketCentres(const PrintProfile& profile) const;
    double blockWidth(const PrintProfile& profile) const;
    double blockDepth(const PrintProfile& profile) const;
    // The band in front of the sockets that carries the engraved sizes; 0 without labels.
    double labelBand() const;
    // The screw tabs' length beyond the block and their thickness.
    double tabLength() const;
    double tabThickness() const;

    // Every rule that fails, in order.
    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("workshop.hexkeys"); }
  static TemplateFamily family() { return TemplateFamily::workshop; }
  static int level() { return 4; }
  static LocalizedText localizedName() { return "Support de clés six pans"; }
  static LocalizedText summary() { return "Un logement par clé, de 1,5 à 10 mm"; }
  static std::string symbolName() { return "wrench.and.screwdriver"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // The largest and the smallest socket across flats, and the floor under the largest.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  // Through the largest socket.
  static std::optional<Millimeters> sectionPlane(const Parameters& parameters, const PrintProfile& profile);
  // Throws GeometryError named "largestKey" when the largest key is smaller than the smallest.
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

// "1.5", "2", "2.5", "3", "4", "5", "6", "8" or "10".
std::string_view rawValue(HexKeyHolder::KeySize size);

}  // namespace zelto
