// A generated design as a recipe, and the checks that tell the model what to correct.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "ZeltoIntelligence/Designs/GeneratedDesign.hpp"
#include "ZeltoIntelligence/Prompts/RecipePromptText.hpp"
#include "ZeltoIntelligence/Requests/RequestText.hpp"
#include "ZeltoTemplates/Recipes/RecipeInterpreter.hpp"

namespace zelto {

namespace {

// A union or difference takes the object so far and at most this many shapes.
constexpr std::size_t maximumOperands = 5;
// The longest measure a recipe step accepts.
constexpr double longestMeasure = 300.0;
// Objects whose top stays below this height are crossed by the usual cutter, 300 mm from 100 mm
// under the bed, with a millimetre to spare above.
constexpr double usualCutterTop = 199.0;
constexpr double usualCutterBottom = -100.0;
// Taller objects get a cutter from a millimetre under the bed to a millimetre above their top.
constexpr double cutterMargin = 1.0;

// The vertical extent of the cylinders that drill holes through a design whose top is at `top`.
struct Cutter {
  double z;
  double height;
};

Cutter cutterFor(double top) {
  if (top < usualCutterTop) return {usualCutterBottom, longestMeasure};
  // Beyond the longest measure the hole cannot cross the object; problem() says so, and the
  // cutter stays buildable so that the model hears that rather than a refused measure.
  return {-cutterMargin, std::min(top + 2 * cutterMargin, longestMeasure)};
}

bool crossesAll(double top) { return !(top + 2 * cutterMargin > longestMeasure); }

// The highest point of the object: the base's top and that of every added shape.
double topOf(const GeneratedDesign& design) {
  double top = design.base.height();
  for (const GeneratedFeature& feature : design.features) {
    if (const auto* add = std::get_if<GeneratedFeature::Add>(&feature.feature)) {
      top = std::max(top, add->z + add->shape.height());
    }
  }
  return top;
}

// Steps made while a design is converted, with additions or removals waiting to be combined with
// the object built so far.
class Conversion {
 public:
  Conversion(const GeneratedShape& base, Cutter cutter) : cutter_(cutter) { append(base.recipeStep()); }

  void place(char sign, const GeneratedShape& shape, double x, double y, double z) {
    open(sign);
    const std::int64_t made = append(shape.recipeStep());
    operands_.push_back(
        append(RecipeStep{.operation = RecipeOperation::translate, .inputs = {made}, .x = x, .y = y, .z = z}));
  }

  void drill(double radius, double x, double y) {
    open('-');
    const std::int64_t made = append(cylinder(radius));
    operands_.push_back(
        append(RecipeStep{.operation = RecipeOperation::translate, .inputs = {made}, .x = x, .y = y, .z = cutter_.z}));
  }

  void drillCircle(std::int64_t count, double radius, double circleRadius) {
    open('-');
    const std::int64_t made = append(cylinder(radius));
    const std::int64_t placed = append(RecipeStep{
        .operation = RecipeOperation::translate, .inputs = {made}, .x = circleRadius, .y = 0.0, .z = cutter_.z});
    operands_.push_back(append(RecipeStep{
        .operation = RecipeOperation::circularPattern, .inputs = {placed}, .count = std::max<std::int64_t>(count, 1)}));
  }

  // A step that works the whole object so far.
  void finish(RecipeStep step) {
    close();
    step.inputs = {current_};
    current_ = append(std::move(step));
  }

  std::vector<RecipeStep> steps() && {
    close();
    return std::move(steps_);
  }

 private:
  RecipeStep cylinder(double radius) const {
    return RecipeStep{.operation = RecipeOperation::cylinder, .height = cutter_.height, .radius = radius};
  }

  std::int64_t append(RecipeStep step) {
    steps_.push_back(std::move(step));
    return static_cast<std::int64_t>(steps_.size()) - 1;
  }

  void open(char sign) {
    if (sign_ == sign && operands_.size() != maximumOperands) return;
    close();
    sign_ = sign;
  }

  void close() {
    if (sign_ == 0 || operands_.empty()) return;
    RecipeStep combined{.operation = sign_ == '+' ? RecipeOperation::union_ : RecipeOperation::difference,
                        .inputs = {current_}};
    combined.inputs.insert(combined.inputs.end(), operands_.begin(), operands_.end());
    current_ = append(std::move(combined));
    operands_.clear();
    sign_ = 0;
  }

  Cutter cutter_;
  std::vector<RecipeStep> steps_;
  std::int64_t current_ = 0;
  char sign_ = 0;  // '+', '-', or 0 when no group is open
  std::vector<std::int64_t> operands_;
};

// The base's extent around the axis, half its width and depth for a box.
struct Reach {
  bool isBox = false;
  double halfWidth = 0;
  double halfDepth = 0;
  double radius = 0;
};

Reach reachOf(const GeneratedShape& base) {
  return std::visit(
      [](const auto& shape) -> Reach {
        using Shape = std::decay_t<decltype(shape)>;
        if constexpr (std::is_same_v<Shape, GeneratedShape::Box>) {
          return {true, shape.width / 2, shape.depth / 2, 0};
        } else if constexpr (std::is_same_v<Shape, GeneratedShape::HexPrism>) {
          return {false, 0, 0, shape.acrossFlats / 2};
        } else {
          return {false, 0, 0, shape.radius};
        }
      },
      base.shape);
}

bool holeFits(const Reach& reach, double radius, double x, double y) {
  if (reach.isBox) return std::abs(x) + radius < reach.halfWidth && std::abs(y) + radius < reach.halfDepth;
  return std::hypot(x, y) + radius < reach.radius;
}

bool isRoundTopped(const GeneratedShape& base) {
  return std::holds_alternative<GeneratedShape::Sphere>(base.shape) ||
         std::holds_alternative<GeneratedShape::Cone>(base.shape);
}

template <class Placed>
bool repeatsBase(const Placed& placed, const GeneratedShape& base) {
  return placed.shape == base && placed.x == 0 && placed.y == 0 && placed.z == 0;
}

}  // namespace

Recipe GeneratedDesign::recipe() const {
  Conversion conversion(base, cutterFor(topOf(*this)));
  for (const GeneratedFeature& entry : features) {
    std::visit(
        [&conversion](const auto& feature) {
          using Feature = std::decay_t<decltype(feature)>;
          if constexpr (std::is_same_v<Feature, GeneratedFeature::Add>) {
            conversion.place('+', feature.shape, feature.x, feature.y, feature.z);
          } else if constexpr (std::is_same_v<Feature, GeneratedFeature::Cut>) {
            conversion.place('-', feature.shape, feature.x, feature.y, feature.z);
          } else if constexpr (std::is_same_v<Feature, GeneratedFeature::Hole>) {
            conversion.drill(feature.radius, feature.x, feature.y);
          } else if constexpr (std::is_same_v<Feature, GeneratedFeature::HoleCircle>) {
            conversion.drillCircle(feature.count, feature.holeRadius, feature.circleRadius);
          } else if constexpr (std::is_same_v<Feature, GeneratedFeature::ChamferTop>) {
            conversion.finish(RecipeStep{.operation = RecipeOperation::chamfer, .radius = feature.size});
          } else if constexpr (std::is_same_v<Feature, GeneratedFeature::FilletTop>) {
            conversion.finish(RecipeStep{.operation = RecipeOperation::fillet, .radius = feature.radius});
          } else if constexpr (std::is_same_v<Feature, GeneratedFeature::Shell>) {
            conversion.finish(RecipeStep{.operation = RecipeOperation::shell, .thickness = feature.thickness});
          } else {
            conversion.finish(
                RecipeStep{.operation = RecipeOperation::engrave, .height = feature.textSize, .text = feature.text});
          }
        },
        entry.feature);
  }
  return Recipe{trimmedWhiteSpace(title), std::move(conversion).steps()};
}

std::optional<std::string> GeneratedDesign::problem() const {
  const Reach reach = reachOf(base);
  const bool holesCross = crossesAll(topOf(*this));
  for (std::size_t index = 0; index < features.size(); ++index) {
    const std::string number = std::to_string(index + 1);
    const std::optional<std::string> found = std::visit(
        [&](const auto& feature) -> std::optional<std::string> {
          using Feature = std::decay_t<decltype(feature)>;
          if constexpr (std::is_same_v<Feature, GeneratedFeature::Hole>) {
            if (!holeFits(reach, feature.radius, feature.x, feature.y)) {
              return "le trou de l'opération " + number + " est hors de l'objet";
            }
          } else if constexpr (std::is_same_v<Feature, GeneratedFeature::HoleCircle>) {
            const bool fits = reach.isBox ? std::abs(feature.circleRadius) + feature.holeRadius < reach.halfWidth &&
                                                feature.holeRadius < reach.halfDepth
                                          : std::abs(feature.circleRadius) + feature.holeRadius < reach.radius;
            if (!fits) return "le cercle de trous de l'opération " + number + " dépasse l'objet";
          } else if constexpr (std::is_same_v<Feature, GeneratedFeature::ChamferTop> ||
                               std::is_same_v<Feature, GeneratedFeature::FilletTop>) {
            if (isRoundTopped(base)) {
              return "l'opération " + number +
                     " chanfreine ou arrondit le haut d'un cône ou d'une sphère, impossible : retire-la";
            }
          } else if constexpr (std::is_same_v<Feature, GeneratedFeature::Add> ||
                               std::is_same_v<Feature, GeneratedFeature::Cut>) {
            if (repeatsBase(feature, base))
              return "l'opération " + number + " reproduit la forme de base au même endroit";
          }
          constexpr bool isHole =
              std::is_same_v<Feature, GeneratedFeature::Hole> || std::is_same_v<Feature, GeneratedFeature::HoleCircle>;
          if (isHole && !holesCross) {
            return "l'objet est trop haut pour que le trou de l'opération " + number + " le traverse";
          }
          return std::nullopt;
        },
        features[index].feature);
    if (found) return found;
  }
  return std::nullopt;
}

std::optional<std::string> GeneratedDesign::validityProblem() const {
  try {
    RecipeInterpreter::verify(recipe());
  } catch (const RecipeError& error) {
    return problemText(error);
  }
  return problem();
}

std::optional<GeneratedDesign> GeneratedDesign::withoutTopFinishing() const {
  GeneratedDesign shortened = *this;
  std::erase_if(shortened.features, [](const GeneratedFeature& feature) { return feature.isTopFinishing(); });
  if (shortened.features.size() == features.size() || shortened.validityProblem()) return std::nullopt;
  return shortened;
}

}  // namespace zelto
