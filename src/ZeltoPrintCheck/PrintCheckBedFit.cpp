#include <optional>
#include <vector>

#include "ZeltoPrintCheck/FindingText.hpp"
#include "ZeltoPrintCheck/PrintCheck.hpp"

namespace zelto {

namespace {

// A micrometre of slack, so a part modelled at exactly the bed's size fits despite float vertices.
constexpr double sizeSlack = 0.001;
constexpr int sizeDigits = 1;

struct Footprint {
  double width = 0.0;
  double depth = 0.0;
};

Footprint footprint(const Mesh& mesh) {
  const std::optional<BoundingBox> box = mesh.boundingBox();
  if (!box) {
    return {};
  }
  const Vector3D size = box->size();
  return {size.x.value, size.y.value};
}

struct Bed {
  double width;
  double depth;

  bool fitsStraight(const Footprint& part) const {
    return part.width <= width + sizeSlack && part.depth <= depth + sizeSlack;
  }
  bool fitsTurned(const Footprint& part) const {
    return part.depth <= width + sizeSlack && part.width <= depth + sizeSlack;
  }
};

std::string sizeText(double millimeters) { return findingNumber(millimeters, 0, sizeDigits); }

}  // namespace

std::optional<PrintFinding> PrintCheck::bedFinding(const Mesh& mesh, const PrintProfile& profile) {
  const Bed bed{profile.bedWidth.value, profile.bedDepth.value};
  const Footprint whole = footprint(mesh);
  if (bed.fitsStraight(whole)) {
    return std::nullopt;
  }
  std::optional<Footprint> largest;
  for (const Mesh& body : mesh.bodies()) {
    const Footprint part = footprint(body);
    const bool oversized = !bed.fitsStraight(part) && !bed.fitsTurned(part);
    if (oversized && (!largest || part.width * part.depth > largest->width * largest->depth)) {
      largest = part;
    }
  }
  if (largest) {
    return PrintFinding{
        PrintFinding::Kind::exceedsBed,
        PrintFinding::Level::blocking,
        findingText("Pièce de %@ × %@ mm, plus grande que le plateau de %@ × %@ mm",
                    {sizeText(largest->width), sizeText(largest->depth), sizeText(bed.width), sizeText(bed.depth)}),
        findingText("Réduire la pièce, la découper ou choisir un profil d'imprimante au plateau plus grand."),
        {}};
  }
  if (bed.fitsTurned(whole)) {
    return PrintFinding{PrintFinding::Kind::exceedsBed,
                        PrintFinding::Level::warning,
                        findingText("Pièce de %@ × %@ mm : elle ne tient sur le plateau que tournée d'un quart de tour",
                                    {sizeText(whole.width), sizeText(whole.depth)}),
                        findingText("Tourner la pièce de 90° autour de Z dans le trancheur."),
                        {}};
  }
  return PrintFinding{
      PrintFinding::Kind::exceedsBed,
      PrintFinding::Level::warning,
      findingText("Pièces disposées sur %@ × %@ mm, plus que le plateau de %@ × %@ mm",
                  {sizeText(whole.width), sizeText(whole.depth), sizeText(bed.width), sizeText(bed.depth)}),
      findingText(
          "Chaque pièce tient : les disposer autrement dans le trancheur, ou les imprimer l'une après l'autre."),
      {}};
}

}  // namespace zelto
