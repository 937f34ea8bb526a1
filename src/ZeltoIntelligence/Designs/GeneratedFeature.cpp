#include "ZeltoIntelligence/Designs/GeneratedFeature.hpp"

#include <type_traits>

#include "ZeltoIntelligence/Designs/Discriminator.hpp"

namespace zelto {

namespace {

using discriminator::measure;
using discriminator::written;

std::vector<GenerationSchema::Property> placedShape() {
  return {discriminator::nested("shape", GeneratedShape::generationSchema()), measure("x"), measure("y"), measure("z")};
}

template <class Placed>
Placed readPlaced(const GeneratedContent& content) {
  GeneratedShape shape = GeneratedShape::read(content.value("shape"));
  const double x = content.number("x");
  const double y = content.number("y");
  const double z = content.number("z");
  return Placed{std::move(shape), x, y, z};
}

template <class Placed>
nlohmann::ordered_json writtenPlaced(const char* caseName, const Placed& placed) {
  nlohmann::ordered_json json = written(caseName);
  json["shape"] = placed.shape.generatedContent().json();
  json["x"] = placed.x;
  json["y"] = placed.y;
  json["z"] = placed.z;
  return json;
}

}  // namespace

GenerationSchema GeneratedFeature::generationSchema() {
  using discriminator::branch;
  return GenerationSchema::anyOf(
      "GeneratedFeature", "",
      {branch("add", placedShape()), branch("cut", placedShape()),
       branch("hole", {measure("radius"), measure("x"), measure("y")}),
       branch("holeCircle", {discriminator::integer("count"), measure("holeRadius"), measure("circleRadius")}),
       branch("chamferTop", {measure("size")}), branch("filletTop", {measure("radius")}),
       branch("shell", {measure("thickness")}),
       branch("engraveTop", {discriminator::text("text"), measure("textSize")})});
}

GeneratedFeature GeneratedFeature::read(const GeneratedContent& content) {
  const std::string type = discriminator::caseName(content);
  const auto number = [&content](const char* property) { return content.number(property); };
  if (type == "add") return {readPlaced<Add>(content)};
  if (type == "cut") return {readPlaced<Cut>(content)};
  if (type == "hole") return {Hole{number("radius"), number("x"), number("y")}};
  if (type == "holeCircle") {
    return {HoleCircle{content.integer("count"), number("holeRadius"), number("circleRadius")}};
  }
  if (type == "chamferTop") return {ChamferTop{number("size")}};
  if (type == "filletTop") return {FilletTop{number("radius")}};
  if (type == "shell") return {Shell{number("thickness")}};
  if (type == "engraveTop") return {EngraveTop{content.string("text"), number("textSize")}};
  throw discriminator::unexpectedType(content, type, "GeneratedFeature");
}

GeneratedContent GeneratedFeature::generatedContent() const {
  return GeneratedContent(std::visit(
      [](const auto& value) {
        using Value = std::decay_t<decltype(value)>;
        nlohmann::ordered_json json;
        if constexpr (std::is_same_v<Value, Add>) {
          json = writtenPlaced("add", value);
        } else if constexpr (std::is_same_v<Value, Cut>) {
          json = writtenPlaced("cut", value);
        } else if constexpr (std::is_same_v<Value, Hole>) {
          json = written("hole");
          json["radius"] = value.radius;
          json["x"] = value.x;
          json["y"] = value.y;
        } else if constexpr (std::is_same_v<Value, HoleCircle>) {
          json = written("holeCircle");
          json["count"] = value.count;
          json["holeRadius"] = value.holeRadius;
          json["circleRadius"] = value.circleRadius;
        } else if constexpr (std::is_same_v<Value, ChamferTop>) {
          json = written("chamferTop");
          json["size"] = value.size;
        } else if constexpr (std::is_same_v<Value, FilletTop>) {
          json = written("filletTop");
          json["radius"] = value.radius;
        } else if constexpr (std::is_same_v<Value, Shell>) {
          json = written("shell");
          json["thickness"] = value.thickness;
        } else {
          json = written("engraveTop");
          json["text"] = value.text;
          json["textSize"] = value.textSize;
        }
        return json;
      },
      feature));
}

bool GeneratedFeature::isTopFinishing() const {
  return std::holds_alternative<ChamferTop>(feature) || std::holds_alternative<FilletTop>(feature);
}

}  // namespace zelto
