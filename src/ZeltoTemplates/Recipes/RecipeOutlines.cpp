// The outline recipes of Recipe: imported outlines extruded or revolved.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoTemplates/Recipes/Recipe.hpp"
#include "ZeltoTemplates/Recipes/RecipeError.hpp"

namespace zelto {
namespace {

// Most contours one extrusion step may carry, and most inputs a union or difference may take
// besides the one it builds on.
constexpr std::size_t contoursPerStep = Recipe::maximumProfileContours;
constexpr std::size_t operandsPerBoolean = 5;
// A cutter reaches this far below and above the part it cuts.
constexpr double cutterOverreach = 1.0;

// Even-odd rule, walking from the last point to point 0 and then along the contour.
bool contains(const Profile2D::Contour& contour, const Point2D& point) {
  const double x = point.x.value;
  const double y = point.y.value;
  bool inside = false;
  const std::size_t n = contour.size();
  for (std::size_t k = 0, j = n - 1; k < n; j = k++) {
    const double xk = contour[k].x.value;
    const double yk = contour[k].y.value;
    const double xj = contour[j].x.value;
    const double yj = contour[j].y.value;
    if ((y < yk) != (y < yj) && x < xk + (y - yk) * (xj - xk) / (yj - yk)) {
      inside = !inside;
    }
  }
  return inside;
}

double areaOf(const Profile2D::Contour& contour) { return Profile2D(contour).signedArea().value; }

RecipeStep extrusionStep(std::vector<Profile2D::Contour> contours, double height) {
  RecipeStep step{.operation = RecipeOperation::extrude};
  step.height = height;
  step.profile = Profile2D(std::move(contours));
  return step;
}

// Appends one Boolean per chunk of `operands`, each building on the previous one; returns the
// number of the last step.
std::int64_t chainBooleans(std::vector<RecipeStep>& steps, RecipeOperation operation, std::int64_t first,
                           const std::vector<std::int64_t>& operands) {
  std::int64_t current = first;
  for (std::size_t start = 0; start < operands.size(); start += operandsPerBoolean) {
    const std::size_t end = std::min(operands.size(), start + operandsPerBoolean);
    RecipeStep step{.operation = operation};
    step.inputs.push_back(current);
    step.inputs.insert(step.inputs.end(), operands.begin() + static_cast<std::ptrdiff_t>(start),
                       operands.begin() + static_cast<std::ptrdiff_t>(end));
    steps.push_back(std::move(step));
    current = static_cast<std::int64_t>(steps.size() - 1);
  }
  return current;
}

}  // namespace

std::vector<Recipe::OutlineShape> Recipe::outlineShapes(const Profile2D& profile) {
  struct Outer {
    std::size_t shape;
    double area;
    const Profile2D::Contour* contour;
  };
  std::vector<OutlineShape> shapes;
  std::vector<Outer> outers;
  std::vector<const Profile2D::Contour*> holes;
  for (const Profile2D::Contour& contour : profile.contours) {
    const double area = areaOf(contour);
    if (area > 0.0) {
      outers.push_back({shapes.size(), area, &contour});
      shapes.push_back({contour});
    } else if (area < 0.0) {
      holes.push_back(&contour);
    }
  }
  for (const Profile2D::Contour* hole : holes) {
    const Point2D& test = hole->front();
    std::optional<Outer> owner;
    for (const Outer& outer : outers) {
      // Strictly smaller, so that the earlier of two equal contours keeps the hole.
      if ((!owner || outer.area < owner->area) && contains(*outer.contour, test)) owner = outer;
    }
    if (owner) shapes[owner->shape].push_back(*hole);
  }
  return shapes;
}

Recipe Recipe::extrusion(std::string title, const Profile2D& profile, double height) {
  const std::vector<OutlineShape> shapes = outlineShapes(profile.normalizedWinding());
  std::vector<RecipeStep> steps;
  std::vector<std::int64_t> pieces;
  const auto lastStep = [&] { return static_cast<std::int64_t>(steps.size() - 1); };

  std::vector<Profile2D::Contour> pending;
  const auto emit = [&] {
    if (pending.empty()) return;
    steps.push_back(extrusionStep(std::move(pending), height));
    pending.clear();
    pieces.push_back(lastStep());
  };
  for (const OutlineShape& shape : shapes) {
    if (shape.size() > contoursPerStep) continue;
    if (pending.size() + shape.size() > contoursPerStep) emit();
    pending.insert(pending.end(), shape.begin(), shape.end());
  }
  emit();

  for (const OutlineShape& shape : shapes) {
    if (shape.size() <= contoursPerStep) continue;
    steps.push_back(extrusionStep({shape.begin(), shape.begin() + contoursPerStep}, height));
    const std::int64_t base = lastStep();

    std::vector<std::int64_t> cutters;
    for (std::size_t start = contoursPerStep; start < shape.size(); start += contoursPerStep) {
      const std::size_t end = std::min(shape.size(), start + contoursPerStep);
      std::vector<Profile2D::Contour> reversed(shape.begin() + static_cast<std::ptrdiff_t>(start),
                                               shape.begin() + static_cast<std::ptrdiff_t>(end));
      for (Profile2D::Contour& contour : reversed) {
        std::reverse(contour.begin(), contour.end());
      }
      steps.push_back(extrusionStep(std::move(reversed), height + 2.0 * cutterOverreach));
      RecipeStep lowered{.operation = RecipeOperation::translate, .inputs = {lastStep()}};
      lowered.z = -cutterOverreach;
      steps.push_back(std::move(lowered));
      cutters.push_back(lastStep());
    }
    pieces.push_back(chainBooleans(steps, RecipeOperation::difference, base, cutters));
  }

  if (pieces.size() > 1) {
    chainBooleans(steps, RecipeOperation::union_, pieces.front(), {pieces.begin() + 1, pieces.end()});
  }
  if (steps.size() > maximumSteps) throw RecipeError::tooManySteps(static_cast<std::int64_t>(steps.size()));
  return Recipe{std::move(title), std::move(steps)};
}

Recipe Recipe::revolution(std::string title, const Profile2D& profile, double angle) {
  RecipeStep step{.operation = RecipeOperation::revolve};
  step.angle = angle;
  step.profile = profile.normalizedWinding();
  return Recipe{std::move(title), {std::move(step)}};
}

}  // namespace zelto
