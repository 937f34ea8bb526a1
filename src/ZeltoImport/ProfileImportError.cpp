#include "ZeltoImport/ProfileImportError.hpp"

#include <array>
#include <cmath>
#include <utility>

#include "ZeltoFoundation/Hashing.hpp"
#include "ZeltoFoundation/Text/NumberText.hpp"
#include "ZeltoTemplates/Model/LocalizedNumber.hpp"

namespace zelto {

namespace {

constexpr double bytesPerMegabyte = 1048576.0;

LocalizedText text(std::string key, std::vector<std::string> arguments = {}) {
  return LocalizedText::inDomain("ZeltoImport", std::move(key), std::move(arguments));
}

// Millimetres with zero to two decimals; values that round to zero are written without a sign.
std::string millimeterText(double value) { return localizedDecimalText(std::abs(value) < 0.005 ? 0.0 : value, 2); }

std::string pointText(const Point2D& p) {
  // Appended piece by piece: GCC 12 warns falsely on a literal prefixed to a temporary string.
  std::string text = "(";
  text += millimeterText(p.x.value);
  text += " ; ";
  text += millimeterText(p.y.value);
  text += ") mm";
  return text;
}

std::string megabyteText(std::int64_t bytes) {
  return localizedDecimalText(static_cast<double>(bytes) / bytesPerMegabyte, 1, {}, {.minimumFractionDigits = 1});
}

}  // namespace

ProfileImportError::ProfileImportError(Case kind, Payload payload) : case_(kind), payload_(std::move(payload)) {}

ProfileImportError ProfileImportError::fileTooLarge(std::int64_t bytes) { return {Case::fileTooLarge, bytes}; }
ProfileImportError ProfileImportError::imageTooLarge(std::int64_t bytes) { return {Case::imageTooLarge, bytes}; }
ProfileImportError ProfileImportError::binaryDXF() { return {Case::binaryDXF, {}}; }
ProfileImportError ProfileImportError::malformed(std::optional<std::int64_t> line) {
  return {Case::malformed, Payload(std::in_place_type<std::optional<std::int64_t>>, line)};
}
ProfileImportError ProfileImportError::unsupportedEntity(std::string name) {
  return {Case::unsupportedEntity, std::move(name)};
}
ProfileImportError ProfileImportError::unsupportedUnit(std::string unit) {
  return {Case::unsupportedUnit, std::move(unit)};
}
ProfileImportError ProfileImportError::unknownUnit() { return {Case::unknownUnit, {}}; }
ProfileImportError ProfileImportError::tooManyEntities() { return {Case::tooManyEntities, {}}; }
ProfileImportError ProfileImportError::tooManyContours(std::int64_t count) { return {Case::tooManyContours, count}; }
ProfileImportError ProfileImportError::noContour() { return {Case::noContour, {}}; }
ProfileImportError ProfileImportError::openContour(Point2D at) { return {Case::openContour, at}; }
ProfileImportError ProfileImportError::intersection(Point2D at) { return {Case::intersection, at}; }
ProfileImportError ProfileImportError::degenerateContour(Point2D at) { return {Case::degenerateContour, at}; }
ProfileImportError ProfileImportError::contourTooDetailed(std::int64_t points) {
  return {Case::contourTooDetailed, points};
}
ProfileImportError ProfileImportError::tooLarge(double width, double height) {
  return {Case::tooLarge, Extent{width, height}};
}
ProfileImportError ProfileImportError::notPlanar() { return {Case::notPlanar, {}}; }

LocalizedText ProfileImportError::message() const {
  const auto count = [this] { return integerText(std::get<std::int64_t>(payload_)); };
  const auto point = [this] { return pointText(std::get<Point2D>(payload_)); };
  switch (case_) {
    case Case::fileTooLarge:
      return text("Fichier trop volumineux : %@ Mo, 5 Mo au plus.", {megabyteText(std::get<std::int64_t>(payload_))});
    case Case::imageTooLarge:
      return text("Image trop volumineuse : %@ Mo, 20 Mo au plus.", {megabyteText(std::get<std::int64_t>(payload_))});
    case Case::binaryDXF:
      return text("DXF binaire non pris en charge : enregistrez le dessin en DXF ASCII.");
    case Case::malformed:
      if (const auto& line = std::get<std::optional<std::int64_t>>(payload_)) {
        return text("Fichier illisible à la ligne %lld.", {integerText(*line)});
      }
      return text("Fichier illisible : ce n’est ni un SVG ni un DXF ASCII valide.");
    case Case::unsupportedEntity:
      return text("Élément non pris en charge : %@. Convertissez-le en lignes et en arcs.",
                  {std::get<std::string>(payload_)});
    case Case::unsupportedUnit:
      return text("Unité non prise en charge : %@. Utilisez mm, cm, in ou px.", {std::get<std::string>(payload_)});
    case Case::unknownUnit:
      return text("Le fichier n’indique pas son unité.");
    case Case::tooManyEntities:
      return text("Trop d’éléments : 10 000 au plus.");
    case Case::tooManyContours:
      return text("Trop de contours : %lld, 64 au plus.", {count()});
    case Case::noContour:
      return text("Aucun contour fermé dans ce fichier.");
    case Case::openContour:
      return text("Contour ouvert près de %@ : une extrémité ne rejoint aucun autre tracé.", {point()});
    case Case::intersection:
      return text("Des tracés se recoupent près de %@.", {point()});
    case Case::degenerateContour:
      return text("Contour sans surface près de %@.", {point()});
    case Case::contourTooDetailed:
      return text("Contour trop détaillé : %lld points, 256 au plus.", {count()});
    case Case::tooLarge: {
      const Extent& extent = std::get<Extent>(payload_);
      return text("Contour trop grand : %@ × %@ mm, 600 mm au plus.",
                  {millimeterText(extent.width), millimeterText(extent.height)});
    }
    case Case::notPlanar:
      return text("Tracé hors du plan XY : seuls les dessins plans sont lus.");
  }
  return text("Fichier illisible : ce n’est ni un SVG ni un DXF ASCII valide.");
}

std::string ProfileImportError::errorDescription() const { return message().string(); }

const char* ProfileImportError::what() const noexcept {
  static constexpr std::array<const char*, 16> names = {
      "ProfileImportError.fileTooLarge",      "ProfileImportError.imageTooLarge",
      "ProfileImportError.binaryDXF",         "ProfileImportError.malformed",
      "ProfileImportError.unsupportedEntity", "ProfileImportError.unsupportedUnit",
      "ProfileImportError.unknownUnit",       "ProfileImportError.tooManyEntities",
      "ProfileImportError.tooManyContours",   "ProfileImportError.noContour",
      "ProfileImportError.openContour",       "ProfileImportError.intersection",
      "ProfileImportError.degenerateContour", "ProfileImportError.contourTooDetailed",
      "ProfileImportError.tooLarge",          "ProfileImportError.notPlanar",
  };
  return names[static_cast<std::size_t>(case_)];
}

std::size_t hashValue(const ProfileImportError& error) {
  std::size_t seed = static_cast<std::size_t>(error.errorCase());
  const ProfileImportError::Payload& payload = error.payload();
  if (const auto* number = std::get_if<std::int64_t>(&payload)) {
    return hashCombine(seed, std::hash<std::int64_t>{}(*number));
  }
  if (const auto* line = std::get_if<std::optional<std::int64_t>>(&payload)) {
    // Without a line hashes apart from every line, 0 included.
    seed = hashCombine(seed, line->has_value() ? 1 : 0);
    return line->has_value() ? hashCombine(seed, std::hash<std::int64_t>{}(**line)) : seed;
  }
  if (const auto* name = std::get_if<std::string>(&payload)) {
    return hashCombine(seed, std::hash<std::string>{}(*name));
  }
  if (const auto* point = std::get_if<Point2D>(&payload)) {
    return hashCombine(seed, std::hash<Point2D>{}(*point));
  }
  if (const auto* extent = std::get_if<ProfileImportError::Extent>(&payload)) {
    return hashCombine(hashCombine(seed, hashDouble(extent->width)), hashDouble(extent->height));
  }
  return seed;
}

}  // namespace zelto
