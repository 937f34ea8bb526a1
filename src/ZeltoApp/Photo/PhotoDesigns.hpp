#pragma once

#include <span>
#include <variant>
#include <vector>

#include "ZeltoApp/Photo/PhotoGeometry.hpp"
#include "ZeltoApp/Photo/PhotoMeasurer.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"
#include "ZeltoTemplates/Recipes/Recipe.hpp"

namespace zelto {

// The parts a measured object can become.
enum class PhotoDesignKind {
  plate,       // the outline cut from a plate
  insert,      // a block with the object's imprint
  gridfinity,  // the smallest Gridfinity bin the object fits in
};

// A part made from a measurement, as the window that opens it receives it.
class MeasuredDesign {
 public:
  enum class Case {
    recipe,      // a free-form part
    gridfinity,  // values of the Gridfinity bin template
  };

  static MeasuredDesign recipe(Recipe recipe) { return MeasuredDesign(std::move(recipe)); }
  static MeasuredDesign gridfinity(ParameterValues values) { return MeasuredDesign(std::move(values)); }

  Case designCase() const noexcept { return static_cast<Case>(payload_.index()); }
  // The payload when the design has that case, nothing otherwise.
  const Recipe* asRecipe() const noexcept { return std::get_if<Recipe>(&payload_); }
  const ParameterValues* asGridfinity() const noexcept { return std::get_if<ParameterValues>(&payload_); }

  friend bool operator==(const MeasuredDesign&, const MeasuredDesign&) = default;

 private:
  explicit MeasuredDesign(std::variant<Recipe, ParameterValues> payload) : payload_(std::move(payload)) {}

  std::variant<Recipe, ParameterValues> payload_;
};

// What the user sets for the designs, in millimetres.
struct PhotoDesignMeasures {
  double thickness = 3;    // of the outline plate
  double depth = 10;       // of the insert's imprint
  double clearance = 0.5;  // play around the object, in the insert and the bin
};

// The flat x0, y0, x1, y1 … of a recipe step, each rounded to 0.01 mm, halves away from zero.
std::vector<double> recipePoints(std::span<const PhotoPoint> points);

// The Gridfinity bin's default values with as many 42 mm cells across and in depth as the object
// and its clearance need, from 1 to 8.
ParameterValues gridfinityValues(double length, double width, double clearance);

// The measured outline extruded to `thickness`.
Recipe plateRecipe(const PhotoMeasurement& measurement, double thickness);

// The outline grown by the clearance on every side: its edges moved outwards (mitred), or, when
// that cannot be done without the outline crossing itself, scaled about its centre so that its
// length and width grow by twice the clearance.
PhotoPolygon insertOutline(const PhotoMeasurement& measurement, double clearance);

// A block 4 mm wider than the grown outline on every side, into which the outline is sunk `depth`
// deep over a 2 mm floor.
Recipe insertRecipe(const PhotoMeasurement& measurement, double depth, double clearance);

MeasuredDesign measuredDesign(PhotoDesignKind kind, const PhotoMeasurement& measurement,
                              const PhotoDesignMeasures& measures);

}  // namespace zelto
