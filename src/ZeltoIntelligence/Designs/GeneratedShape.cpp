#include "ZeltoIntelligence/Designs/GeneratedShape.hpp"

#include <type_traits>

#include "ZeltoIntelligence/Designs/Discriminator.hpp"

namespace zelto {

namespace {

using discriminator::measure;

}  // namespace

GenerationSchema GeneratedShape::generationSchema() {
  using discriminator::branch;
  return GenerationSchema::anyOf(
      "GeneratedShape", "",
      {branch("box", {measure("width"), measure("depth"), measure("height")}),
       branch("cylinder", {measure("radius"), measure("height")}), branch("sphere", {measure("radius")}),
       branch("cone", {measure("radius"), measure("height")}),
       branch("tube", {measure("radius"), measure("innerRadius"), measure("height")}),
       branch("hexPrism", {measure("acrossFlats"), measure("height")})});
}

GeneratedShape GeneratedShape::read(const GeneratedContent& content) {
  const std::string type = discriminator::caseName(content);
  const auto number = [&content](const char* property) { return content.number(property); };
  if (type == "box") return {Box{number("width"), number("depth"), number("height")}};
  if (type == "cylinder") return {Cylinder{number("radius"), number("height")}};
  if (type == "sphere") return {Sphere{number("radius")}};
  if (type == "cone") return {Cone{number("radius"), number("height")}};
  if (type == "tube") return {Tube{number("radius"), number("innerRadius"), number("height")}};
  if (type == "hexPrism") return {HexPrism{number("acrossFlats"), number("height")}};
  throw discriminator::unexpectedType(content, type, "GeneratedShape");
}

GeneratedContent GeneratedShape::generatedContent() const {
  return GeneratedContent(std::visit(
      [](const auto& value) {
        using Value = std::decay_t<decltype(value)>;
        nlohmann::ordered_json json;
        if constexpr (std::is_same_v<Value, Box>) {
          json = discriminator::written("box");
          json["width"] = value.width;
          json["depth"] = value.depth;
          json["height"] = value.height;
        } else if constexpr (std::is_same_v<Value, Cylinder>) {
          json = discriminator::written("cylinder");
          json["radius"] = value.radius;
          json["height"] = value.height;
        } else if constexpr (std::is_same_v<Value, Sphere>) {
          json = discriminator::written("sphere");
          json["radius"] = value.radius;
        } else if constexpr (std::is_same_v<Value, Cone>) {
          json = discriminator::written("cone");
          json["radius"] = value.radius;
          json["height"] = value.height;
        } else if constexpr (std::is_same_v<Value, Tube>) {
          json = discriminator::written("tube");
          json["radius"] = value.radius;
          json["innerRadius"] = value.innerRadius;
          json["height"] = value.height;
        } else {
          json = discriminator::written("hexPrism");
          json["acrossFlats"] = value.acrossFlats;
          json["height"] = value.height;
        }
        return json;
      },
      shape));
}

RecipeStep GeneratedShape::recipeStep() const {
  return std::visit(
      [](const auto& value) {
        using Value = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, Box>) {
          return RecipeStep{
              .operation = RecipeOperation::box, .width = value.width, .depth = value.depth, .height = value.height};
        } else if constexpr (std::is_same_v<Value, Cylinder>) {
          return RecipeStep{.operation = RecipeOperation::cylinder, .height = value.height, .radius = value.radius};
        } else if constexpr (std::is_same_v<Value, Sphere>) {
          return RecipeStep{.operation = RecipeOperation::sphere, .radius = value.radius};
        } else if constexpr (std::is_same_v<Value, Cone>) {
          return RecipeStep{.operation = RecipeOperation::cone, .height = value.height, .radius = value.radius};
        } else if constexpr (std::is_same_v<Value, Tube>) {
          return RecipeStep{.operation = RecipeOperation::tube,
                            .height = value.height,
                            .radius = value.radius,
                            .innerRadius = value.innerRadius};
        } else {
          return RecipeStep{.operation = RecipeOperation::hexPrism, .width = value.acrossFlats, .height = value.height};
        }
      },
      shape);
}

double GeneratedShape::height() const {
  if (const auto* sphere = std::get_if<Sphere>(&shape)) return 2 * sphere->radius;
  return std::visit(
      [](const auto& value) {
        if constexpr (requires { value.height; }) {
          return value.height;
        } else {
          return 0.0;
        }
      },
      shape);
}

}  // namespace zelto
