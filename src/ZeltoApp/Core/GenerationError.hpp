#pragma once

#include <string>
#include <variant>
#include <vector>

#include <QException>

#include "ZeltoTemplates/Model/ValidationIssue.hpp"
#include "ZeltoTemplates/Recipes/RecipeError.hpp"

namespace zelto {

// Why a generation failed. It has no text of its own: the workspace shows the issues beside the
// fields, the geometry text or the recipe error in place of the part. It crosses a QFuture
// unchanged.
class GenerationError : public QException {
 public:
  struct InvalidParameters {
    std::vector<ValidationIssue> issues;
  };
  // A French sentence from the kernel, or why stored values could not be read.
  struct Geometry {
    std::string text;
  };
  struct Recipe {
    RecipeError error;
  };
  using Case = std::variant<InvalidParameters, Geometry, Recipe>;

  static GenerationError invalidParameters(std::vector<ValidationIssue> issues);
  static GenerationError geometry(std::string text);
  static GenerationError recipe(RecipeError error);

  const Case& errorCase() const noexcept { return case_; }
  const std::vector<ValidationIssue>* invalidParametersIssues() const noexcept;
  const std::string* geometryText() const noexcept;
  const RecipeError* recipeError() const noexcept;

  // The case's name, for diagnostics only.
  const char* what() const noexcept override;

  void raise() const override { throw *this; }
  GenerationError* clone() const override { return new GenerationError(*this); }

 private:
  explicit GenerationError(Case errorCase) : case_(std::move(errorCase)) {}

  Case case_;
};

}  // namespace zelto
