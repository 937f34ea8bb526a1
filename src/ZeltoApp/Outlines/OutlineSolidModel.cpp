#include "ZeltoApp/Outlines/OutlineSolidModel.hpp"

#include <utility>

namespace zelto {

void OutlineSolidModel::setOperation(OutlineRecipe::Operation operation) {
  if (assignChoice(operation_, operation)) emit operationChanged();
}

void OutlineSolidModel::setHeight(double height) {
  if (assignChoice(height_, height)) emit heightChanged();
}

void OutlineSolidModel::setAngle(double angle) {
  if (assignChoice(angle_, angle)) emit angleChanged();
}

std::optional<Recipe> OutlineSolidModel::makeRecipe() {
  std::optional<Recipe> recipe = formRecipe();
  if (!recipe) return std::nullopt;
  if (!OutlineRecipe::builds(*recipe)) {
    refuseUnbuildable();
    return std::nullopt;
  }
  return recipe;
}

void OutlineSolidModel::refuseUnbuildable() { setFailure(OutlineRecipe::unbuildableText()); }

void OutlineSolidModel::setFailure(std::optional<QString> failure) {
  if (failure == failure_) return;
  failure_ = std::move(failure);
  emit failureChanged();
}

}  // namespace zelto
