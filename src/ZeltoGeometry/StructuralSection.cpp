#include "ZeltoGeometry/StructuralSection.hpp"

#include <algorithm>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "ZeltoFoundation/Hashing.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoFoundation/Json/JsonEncoding.hpp"
#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/ParameterChecks.hpp"

namespace zelto {

namespace {

constexpr std::string_view caseNames[] = {"angle", "channel", "tee", "iBeam", "squareTube"};

// A wall must be strictly thinner than the part of the section that carries it.
void requireThinner(Millimeters wall, double limit, std::string_view name) {
  if (!(wall.value < limit)) {
    throw GeometryError::invalidParameter(std::string(name), "trop épaisse pour la section.");
  }
}

Profile2D outline(std::initializer_list<Point2D> points) { return Profile2D(Profile2D::Contour(points)); }

// Moves the outline so that its bounding box is centred on the origin.
Profile2D centred(const Profile2D& profile) {
  const auto bounds = profile.bounds();
  if (!bounds) return profile;
  return profile.translated(-(bounds->min.x.value + bounds->max.x.value) / 2.0,
                            -(bounds->min.y.value + bounds->max.y.value) / 2.0);
}

Profile2D profileOf(const StructuralSection::Angle& s) {
  requirePositive(s.width, "width");
  requirePositive(s.height, "height");
  requirePositive(s.thickness, "thickness");
  requireThinner(s.thickness, std::min(s.width.value, s.height.value), "thickness");
  const double w = s.width.value, h = s.height.value, t = s.thickness.value;
  return centred(outline({{0, 0}, {w, 0}, {w, t}, {t, t}, {t, h}, {0, h}}));
}

Profile2D profileOf(const StructuralSection::Channel& s) {
  requirePositive(s.width / 2.0, "width");
  requirePositive(s.height, "height");
  requirePositive(s.thickness, "thickness");
  requireThinner(s.thickness, std::min(s.width.value / 2.0, s.height.value), "thickness");
  const double w = s.width.value, h = s.height.value, t = s.thickness.value;
  return centred(outline({{0, 0}, {w, 0}, {w, h}, {w - t, h}, {w - t, t}, {t, t}, {t, h}, {0, h}}));
}

Profile2D profileOf(const StructuralSection::Tee& s) {
  requirePositive(s.width, "width");
  requirePositive(s.height, "height");
  requirePositive(s.thickness, "thickness");
  requireThinner(s.thickness, std::min(s.width.value, s.height.value), "thickness");
  const double w = s.width.value, h = s.height.value, t = s.thickness.value;
  const double g = (w - t) / 2.0;
  return centred(outline({{g, 0}, {g + t, 0}, {g + t, h - t}, {w, h - t}, {w, h}, {0, h}, {0, h - t}, {g, h - t}}));
}

Profile2D profileOf(const StructuralSection::IBeam& s) {
  requirePositive(s.width, "width");
  requirePositive(s.height / 2.0, "height");
  requirePositive(s.flangeThickness, "flangeThickness");
  requireThinner(s.flangeThickness, std::min(s.width.value, s.height.value / 2.0), "flangeThickness");
  requirePositive(s.width, "width");
  requirePositive(s.height, "height");
  requirePositive(s.webThickness, "webThickness");
  requireThinner(s.webThickness, std::min(s.width.value, s.height.value), "webThickness");
  const double w = s.width.value, h = s.height.value, f = s.flangeThickness.value, web = s.webThickness.value;
  const double g = (w - web) / 2.0;
  return centred(outline({{0, 0},
                          {w, 0},
                          {w, f},
                          {g + web, f},
                          {g + web, h - f},
                          {w, h - f},
                          {w, h},
                          {0, h},
                          {0, h - f},
                          {g, h - f},
                          {g, f},
                          {0, f}}));
}

Profile2D profileOf(const StructuralSection::SquareTube& s) {
  requirePositive(s.size / 2.0, "width");
  requirePositive(s.size / 2.0, "height");
  requirePositive(s.wallThickness, "wallThickness");
  requireThinner(s.wallThickness, s.size.value / 2.0, "wallThickness");
  const Millimeters inner = s.size - 2.0 * s.wallThickness;
  return Profile2D::rectangle(s.size, s.size).addingHoles({Profile2D::rectangle(inner, inner)});
}

std::size_t hashOf(std::size_t seed, std::initializer_list<Millimeters> values) {
  for (const Millimeters value : values) seed = hashCombine(seed, hashDouble(value.value));
  return seed;
}

}  // namespace

Profile2D StructuralSection::profile() const {
  return std::visit([](const auto& section) { return profileOf(section); }, storage_);
}

std::size_t StructuralSection::hashValue() const noexcept {
  const std::size_t seed = std::hash<std::size_t>{}(storage_.index());
  return std::visit(
      [seed](const auto& s) -> std::size_t {
        using Case = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<Case, IBeam>) {
          return hashOf(seed, {s.width, s.height, s.flangeThickness, s.webThickness});
        } else if constexpr (std::is_same_v<Case, SquareTube>) {
          return hashOf(seed, {s.size, s.wallThickness});
        } else {
          return hashOf(seed, {s.width, s.height, s.thickness});
        }
      },
      storage_);
}

}  // namespace zelto

void nlohmann::adl_serializer<zelto::StructuralSection>::to_json(nlohmann::json& json,
                                                                 const zelto::StructuralSection& section) {
  using namespace zelto;
  using Section = StructuralSection;
  nlohmann::json payload = nlohmann::json::object();
  std::visit(
      [&payload](const auto& s) {
        using Case = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<Case, Section::IBeam>) {
          payload["width"] = encodeNumber(s.width.value);
          payload["height"] = encodeNumber(s.height.value);
          payload["flangeThickness"] = encodeNumber(s.flangeThickness.value);
          payload["webThickness"] = encodeNumber(s.webThickness.value);
        } else if constexpr (std::is_same_v<Case, Section::SquareTube>) {
          payload["size"] = encodeNumber(s.size.value);
          payload["wallThickness"] = encodeNumber(s.wallThickness.value);
        } else {
          payload["width"] = encodeNumber(s.width.value);
          payload["height"] = encodeNumber(s.height.value);
          payload["thickness"] = encodeNumber(s.thickness.value);
        }
      },
      section.storage());
  json = encodeKeyedCase(caseNames[section.storage().index()], std::move(payload));
}

zelto::StructuralSection nlohmann::adl_serializer<zelto::StructuralSection>::from_json(const nlohmann::json& json) {
  using namespace zelto;
  using Section = StructuralSection;
  const JsonKeyedCase found =
      JsonReader(json).keyedCase({caseNames[0], caseNames[1], caseNames[2], caseNames[3], caseNames[4]});
  const JsonReader& p = found.payload;
  switch (found.index) {
    case 0:
      return Section::angle(p.decode<Millimeters>("width"), p.decode<Millimeters>("height"),
                            p.decode<Millimeters>("thickness"));
    case 1:
      return Section::channel(p.decode<Millimeters>("width"), p.decode<Millimeters>("height"),
                              p.decode<Millimeters>("thickness"));
    case 2:
      return Section::tee(p.decode<Millimeters>("width"), p.decode<Millimeters>("height"),
                          p.decode<Millimeters>("thickness"));
    case 3:
      return Section::iBeam(p.decode<Millimeters>("width"), p.decode<Millimeters>("height"),
                            p.decode<Millimeters>("flangeThickness"), p.decode<Millimeters>("webThickness"));
    default:
      return Section::squareTube(p.decode<Millimeters>("size"), p.decode<Millimeters>("wallThickness"));
  }
}
