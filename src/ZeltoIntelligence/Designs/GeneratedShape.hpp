#pragma once

#include <variant>

#include "ZeltoIntelligence/LanguageModels/GeneratedContent.hpp"
#include "ZeltoIntelligence/LanguageModels/GenerationSchema.hpp"
#include "ZeltoTemplates/Recipes/RecipeStep.hpp"

namespace zelto {

// A solid the model places in a generated design: standing on the bed, centred on the z axis.
// Measures are millimetres as the model wrote them; nothing is checked here.
// Cases are plain aggregates without default member initialisers, so that the variant can be
// default-constructed inside its enclosing struct; build them with braces.
struct GeneratedShape {
  struct Box {
    double width;
    double depth;
    double height;
    friend bool operator==(const Box&, const Box&) = default;
  };
  struct Cylinder {
    double radius;
    double height;
    friend bool operator==(const Cylinder&, const Cylinder&) = default;
  };
  struct Sphere {
    double radius;
    friend bool operator==(const Sphere&, const Sphere&) = default;
  };
  struct Cone {
    double radius;
    double height;
    friend bool operator==(const Cone&, const Cone&) = default;
  };
  struct Tube {
    double radius;
    double innerRadius;
    double height;
    friend bool operator==(const Tube&, const Tube&) = default;
  };
  struct HexPrism {
    double acrossFlats;
    double height;
    friend bool operator==(const HexPrism&, const HexPrism&) = default;
  };
  using Case = std::variant<Box, Cylinder, Sphere, Cone, Tube, HexPrism>;

  Case shape;

  // One branch per case, in the order above, each an object whose "type" is fixed to the case's
  // name and whose measures follow in field order.
  static GenerationSchema generationSchema();
  // Throws GeneratedContent::ReadingError for a missing or mistyped property and
  // GeneratedContent::ParsingError for an unknown "type"; other properties are ignored.
  static GeneratedShape read(const GeneratedContent& content);
  // "type" first, then the measures in field order.
  GeneratedContent generatedContent() const;

  // The primitive step of the shape, without inputs.
  RecipeStep recipeStep() const;
  // The height of the shape's top above its base: its height, or a sphere's diameter.
  double height() const;

  friend bool operator==(const GeneratedShape&, const GeneratedShape&) = default;
};

}  // namespace zelto
