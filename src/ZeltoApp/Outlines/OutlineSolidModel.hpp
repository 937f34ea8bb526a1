#pragma once

#include <optional>

#include <QObject>
#include <QString>

#include "ZeltoApp/Outlines/OutlineRecipe.hpp"
#include "ZeltoTemplates/Recipes/Recipe.hpp"

namespace zelto {

// What both outline models share: the solid the outline becomes (extrusion or revolution, with its
// height or angle) and why the import is refused. Confined to the main thread; each choice has its
// own change signal, which fires only when the value really changed, and every assignment of a
// choice clears `failure`, even of the value already held.
class OutlineSolidModel : public QObject {
  Q_OBJECT

 public:
  explicit OutlineSolidModel(QObject* parent = nullptr) : QObject(parent) {}

  OutlineRecipe::Operation operation() const { return operation_; }
  double height() const { return height_; }
  double angle() const { return angle_; }
  const std::optional<QString>& failure() const { return failure_; }

  void setOperation(OutlineRecipe::Operation operation);
  // Neither measure is clamped here: the sheets' value rows keep them in range.
  void setHeight(double height);
  void setAngle(double angle);

  // The recipe of the current choices, proved buildable, or nothing after storing why in `failure`.
  // Nothing, and no change, where formRecipe gives nothing.
  std::optional<Recipe> makeRecipe();
  // The first half of makeRecipe: the recipe formed and the quick refusals decided, without the
  // trial build, so that a caller may run that build away from the main thread.
  virtual std::optional<Recipe> formRecipe() = 0;
  // What makeRecipe does when the trial build fails.
  void refuseUnbuildable();

 signals:
  void operationChanged();
  void heightChanged();
  void angleChanged();
  void failureChanged();

 protected:
  void setFailure(std::optional<QString> failure);
  // A choice of the derived model: clears the failure, then stores the value, telling whether it
  // changed.
  template <typename T>
  bool assignChoice(T& field, T value) {
    setFailure(std::nullopt);
    if (value == field) return false;
    field = std::move(value);
    return true;
  }

 private:
  OutlineRecipe::Operation operation_ = OutlineRecipe::Operation::extrude;
  double height_ = 5;
  double angle_ = 360;
  std::optional<QString> failure_;
};

}  // namespace zelto
