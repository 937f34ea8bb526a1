#include "ZeltoTemplates/Fixings/CableClip.hpp"

#include <string>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/ReferenceTables.hpp"
#include "ZeltoTemplates/Building/Counts.hpp"
#include "ZeltoTemplates/Building/PrintedHoles.hpp"
#include "ZeltoTemplates/Building/ScrewSizeOptions.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

using Kind = ParameterField::Kind;

ParameterSchema CableClip::schema() {
  return ParameterSchema({
      ParameterField("cableDiameter", "Diamètre du câble", "Diamètre extérieur d'un câble.",
                     Kind::length({2, 30}, 0.5, 6), "Câbles"),
      ParameterField("cableCount", "Nombre de câbles", "Câbles côte à côte, un arceau chacun.",
                     Kind::integer({1, mostCables}, 1), "Câbles"),
      ParameterField("thickness", "Épaisseur", "Épaisseur des arceaux et de la patte.", Kind::length({1.2, 5}, 0.2, 2),
                     "Dimensions"),
      ParameterField("width", "Largeur", "Largeur de la bande, le long du câble.", Kind::length({6, 30}, 1, 10),
                     "Dimensions"),
      ParameterField("screwSize", "Vis", "Diamètre de la vis de fixation.", Kind::choice(screwSizeOptions(), "M3"),
                     "Fixation"),
  });
}

std::vector<CableClip::Parameters> CableClip::examples() {
  return {
      {6, 1, 2, 10, MetricSize::m3},
      {4, 4, 1.6, 8, MetricSize::m3},
      {12, 1, 3, 15, MetricSize::m4},
  };
}

Millimeters CableClip::Parameters::holeDiameter() const {
  return ReferenceTables::clearanceHole(screwSize, ClearanceSeries::medium);
}

std::vector<ValidationIssue> CableClip::Parameters::validationIssues(const PrintProfile& profile) const {
  // Two nozzle lines on each side of the hole, across the band.
  if (width < holeDiameter() + 2 * profile.minimumWall()) {
    return {{"width", "Serre-câble trop étroit pour le trou de vis.", ValidationIssue::Severity::blocking}};
  }
  if (holeLeavesNoWallBetweenFlats(width, holeDiameter(), profile)) {
    return {{"width", "Serre-câble percé par le trou compensé.", ValidationIssue::Severity::blocking}};
  }
  return {};
}

LocalizedText CableClip::shortDescription(const Parameters& parameters) {
  return LocalizedText("Serre-câble %lld × Ø %@ mm",
                       {std::to_string(parameters.cableCount), formattedNumber(parameters.cableDiameter.value)});
}

Solid CableClip::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  // The form offers 1...6; any other count would ask for no arch or an unbounded row.
  requireCount(parameters.cableCount, {1, mostCables}, "cableCount");
  // Built on the mounting face z = 0: x across the cables, y along them.
  const Millimeters d = parameters.cableDiameter;
  const Millimeters r = d / 2;
  const Millimeters t = parameters.thickness;
  const Millimeters w = parameters.width;
  const Millimeters hole = parameters.holeDiameter();
  const Millimeters tab = 4 * t + hole;
  const Millimeters pitch = d + t;
  const double lastArch = static_cast<double>(parameters.cableCount - 1);
  const Degrees none(0.0);

  std::vector<Solid> body = {Solid::box(tab, w, t).translated(-tab / 2, 0, 0)};
  std::vector<Solid> channels;
  // Cylinders along +y, from y = 0.
  const Solid arch = Solid::cylinder(r + t, w, Tessellation::standard).rotated(Degrees(-90.0), none, none);
  const Solid channel = Solid::cylinder(r, w + 2, Tessellation::standard).rotated(Degrees(-90.0), none, none);
  // Keeps the arch above the mounting face; wider and longer than the arch so that only its
  // floor cuts.
  const Solid aboveFace = Solid::box(2 * (r + t) + 2, w + 2, d + t + 2);
  for (std::int64_t i = 0; i <= static_cast<std::int64_t>(lastArch); ++i) {
    const Millimeters x = (r + t) + static_cast<double>(i) * pitch;
    body.push_back(Solid::box(2 * (r + t), w, r).translated(x, 0, 0));
    body.push_back(arch.translated(x, -w / 2, r).intersection(aboveFace.translated(x, 0, 0)));
    channels.push_back(channel.translated(x, -w / 2 - 1, r));
    // Opens the channel through the mounting face.
    channels.push_back(Solid::box(2 * r, w + 2, r + 0.01).translated(x, 0, -0.01));
  }
  // Under the last arch's outer leg, reaching t beyond it.
  body.push_back(Solid::box(2 * t, w, t).translated(d + 2 * t + lastArch * pitch, 0, 0));

  const Solid clip = Solid::union_(body).subtracting(channels).subtracting(
      compensatedHole(hole, t + 2, profile).translated(-tab / 2, 0, 0));
  // Upright on one edge of the band: the mounting frame's y becomes z.
  return clip.rotated(Degrees(90.0), none, none).translated(0, 0, w / 2);
}

}  // namespace zelto
