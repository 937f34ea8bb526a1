#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <variant>

#include "ZeltoFoundation/ClosedRange.hpp"
#include "ZeltoGeometry/GeometryError.hpp"

namespace zelto {

// Why a recipe is refused. Step and input numbers are positions in Recipe::steps, from 0; field
// names are the JSON keys of RecipeStep. It carries no text: front ends compose what the user or a
// language model reads from the case and its payload.
class RecipeError : public std::exception {
 public:
  struct TooManySteps {
    std::int64_t count;
    friend bool operator==(const TooManySteps&, const TooManySteps&) = default;
  };
  // Depth of the last step.
  struct TooDeep {
    std::int64_t depth;
    friend bool operator==(const TooDeep&, const TooDeep&) = default;
  };
  // The input is negative or not before the step that names it.
  struct InvalidInput {
    std::int64_t step;
    std::int64_t input;
    friend bool operator==(const InvalidInput&, const InvalidInput&) = default;
  };
  // A step named as an input a second time.
  struct InputReused {
    std::int64_t input;
    friend bool operator==(const InputReused&, const InputReused&) = default;
  };
  // A step other than the last that feeds no step.
  struct UnusedStep {
    std::int64_t step;
    friend bool operator==(const UnusedStep&, const UnusedStep&) = default;
  };
  struct WrongInputCount {
    std::int64_t step;
    ClosedRange<std::size_t> expected;
    std::size_t actual;
    friend bool operator==(const WrongInputCount&, const WrongInputCount&) = default;
  };
  struct MissingField {
    std::int64_t step;
    std::string field;
    friend bool operator==(const MissingField&, const MissingField&) = default;
  };
  struct OutOfRange {
    std::int64_t step;
    std::string field;
    friend bool operator==(const OutOfRange&, const OutOfRange&) = default;
  };
  // A geometry operation of the step failed, or the final solid is invalid or empty.
  struct Geometry {
    std::int64_t step;
    GeometryError error;
    friend bool operator==(const Geometry& a, const Geometry& b) { return a.step == b.step && a.error == b.error; }
  };
  // The recipe has no steps.
  struct Empty {
    friend bool operator==(const Empty&, const Empty&) = default;
  };

  using Case = std::variant<TooManySteps, TooDeep, InvalidInput, InputReused, UnusedStep, WrongInputCount, MissingField,
                            OutOfRange, Geometry, Empty>;

  static RecipeError tooManySteps(std::int64_t count);
  static RecipeError tooDeep(std::int64_t depth);
  static RecipeError invalidInput(std::int64_t step, std::int64_t input);
  static RecipeError inputReused(std::int64_t input);
  static RecipeError unusedStep(std::int64_t step);
  static RecipeError wrongInputCount(std::int64_t step, ClosedRange<std::size_t> expected, std::size_t actual);
  static RecipeError missingField(std::int64_t step, std::string field);
  static RecipeError outOfRange(std::int64_t step, std::string field);
  static RecipeError geometry(std::int64_t step, GeometryError error);
  static RecipeError empty();

  const Case& errorCase() const noexcept { return case_; }

  // The payload of one case, or null for another case.
  template <class Alternative>
  const Alternative* get() const noexcept {
    return std::get_if<Alternative>(&case_);
  }

  // The case's name only, for diagnostics; never shown to a user.
  const char* what() const noexcept override;

  friend bool operator==(const RecipeError& a, const RecipeError& b) { return a.case_ == b.case_; }

 private:
  template <class Alternative>
  explicit RecipeError(Alternative alternative) : case_(std::in_place_type<Alternative>, std::move(alternative)) {}

  Case case_;
};

std::size_t hashValue(const RecipeError& error);

}  // namespace zelto

template <>
struct std::hash<zelto::RecipeError> {
  std::size_t operator()(const zelto::RecipeError& error) const { return zelto::hashValue(error); }
};
