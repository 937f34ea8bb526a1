#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ZeltoIntelligence/Designs/GeneratedFeature.hpp"
#include "ZeltoIntelligence/Designs/GeneratedShape.hpp"
#include "ZeltoIntelligence/LanguageModels/GeneratedContent.hpp"
#include "ZeltoIntelligence/LanguageModels/GenerationSchema.hpp"
#include "ZeltoTemplates/Recipes/Recipe.hpp"

namespace zelto {

// An object outside the catalogue as the model designs it: a base shape on the bed, centred on
// x = 0, y = 0, then operations applied in order to the object built so far. It becomes a recipe
// that the recipe interpreter checks and builds.
struct GeneratedDesign {
  // The operations the schema lets the model write; more are still read.
  static constexpr std::size_t maximumFeatures = 8;

  std::string title;
  std::string message;
  GeneratedShape base;
  std::vector<GeneratedFeature> features;

  // "title", "message", "base" and "features" (0 to 8 of them), all required.
  static GenerationSchema generationSchema();
  // Throws GeneratedContent::ReadingError or ParsingError; nothing is checked or clamped, and
  // other properties are ignored.
  static GeneratedDesign read(const GeneratedContent& content);
  // The four properties in order.
  GeneratedContent generatedContent() const;

  // The recipe of the design: one primitive per shape, each added or removed shape translated to
  // its place, consecutive additions joined and consecutive removals cut in one step of at most six
  // inputs, holes as cylinders that cross the whole object. Never fails and checks nothing: the
  // recipe interpreter refuses what cannot be built.
  Recipe recipe() const;

  // The first feature whose place does not suit the base, as a French sentence for the model
  // ("le trou de l'opération 2 est hors de l'objet"), or nothing. Meant for a design whose recipe
  // builds.
  std::optional<std::string> problem() const;

  // What is wrong with the design, in French: the recipe interpreter's refusal of its recipe, or
  // else problem(). Nothing for a valid design.
  std::optional<std::string> validityProblem() const;

  // The design without its top chamfers and fillets, when it had some and is valid without them.
  std::optional<GeneratedDesign> withoutTopFinishing() const;

  friend bool operator==(const GeneratedDesign&, const GeneratedDesign&) = default;
};

}  // namespace zelto
