#include "ZeltoTemplates/Recipes/RecipeInterpreter.hpp"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "ZeltoFoundation/Text/NumberText.hpp"
#include "ZeltoFoundation/Text/Utf8.hpp"
#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Point2D.hpp"
#include "ZeltoGeometry/SolidFeatureKinds.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoGeometry/Units.hpp"
#include "ZeltoGeometry/Vector3D.hpp"
#include "ZeltoTemplates/Recipes/RecipeWorkEstimate.hpp"

namespace zelto {
namespace {

constexpr double smallestMeasure = 0.1;
constexpr double largestMeasure = 300.0;
constexpr double largestOffset = 300.0;
constexpr double largestRotation = 360.0;
constexpr double largestAngle = 360.0;
constexpr std::int64_t largestCount = 50;
constexpr std::size_t largestTextCharacters = 32;
constexpr double defaultEngravingDepth = 0.6;
constexpr std::string_view engravingFont = "Helvetica-Bold";

std::string key(RecipeField field) { return std::string(rawValue(field)); }

bool isMeasure(double value) { return std::isfinite(value) && value >= smallestMeasure && value <= largestMeasure; }

bool isWithin(double value, double magnitude) { return std::isfinite(value) && std::abs(value) <= magnitude; }

bool isPatternOperation(RecipeOperation operation) {
  return operation == RecipeOperation::linearPattern || operation == RecipeOperation::circularPattern;
}

struct BreakIteratorCloser {
  void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};
struct TextCloser {
  void operator()(UText* text) const { utext_close(text); }
};

// Wraps a failure of a step's geometry so that it names the step.
template <class Work>
auto atStep(std::int64_t step, Work&& work) -> decltype(work()) {
  try {
    return work();
  } catch (const GeometryError& error) {
    throw RecipeError::geometry(step, error);
  } catch (const RecipeError&) {
    throw;
  } catch (const std::exception&) {
    // Allocation failures and other library exceptions still end as this step's failure.
    throw RecipeError::geometry(step, GeometryError::engineException());
  }
}

// The field that makes a step large: what a user changes to bring it within the budget.
std::string sizeField(const RecipeStep& step) {
  switch (step.operation) {
    case RecipeOperation::box:
    case RecipeOperation::hexPrism:
      return key(RecipeField::width);
    case RecipeOperation::outline:
      return key(RecipeField::points);
    case RecipeOperation::extrude:
    case RecipeOperation::revolve:
      return key(RecipeField::profile);
    case RecipeOperation::engrave:
      return key(RecipeField::text);
    case RecipeOperation::linearPattern:
    case RecipeOperation::circularPattern:
      return key(RecipeField::count);
    case RecipeOperation::union_:
    case RecipeOperation::difference:
    case RecipeOperation::intersection:
    case RecipeOperation::translate:
    case RecipeOperation::rotate:
    case RecipeOperation::hole:
    case RecipeOperation::chamfer:
    case RecipeOperation::fillet:
    case RecipeOperation::shell:
      return "inputs";
    case RecipeOperation::cylinder:
    case RecipeOperation::sphere:
    case RecipeOperation::cone:
    case RecipeOperation::tube:
      return key(RecipeField::radius);
  }
  return "inputs";
}

std::string roundedCount(double count) {
  // Estimates far beyond any budget still read as a number.
  return integerText(count < 1e18 ? std::llround(count) : std::int64_t{1'000'000'000'000'000'000});
}

// Work beyond a budget: `what` says which ("le résultat compterait"), the count and the limit are
// triangles.
RecipeError tooMuch(std::int64_t number, const RecipeStep& step, const std::string& what, double count,
                    std::int64_t limit) {
  return RecipeError::geometry(
      number, GeometryError::invalidParameter(sizeField(step), what + " environ " + roundedCount(count) +
                                                                   " triangles, au-delà des " + integerText(limit) +
                                                                   " permis par étape."));
}

constexpr std::string_view resultTriangles = "le résultat compterait";
constexpr std::string_view corefinedTriangles = "les solides à recouper comptent";
constexpr std::string_view overlappingTriangles = "les copies se chevauchent sur";

}  // namespace

bool RecipeInterpreter::isValidText(std::string_view text) {
  if (text.empty()) return false;
  // Scalars first: they bound the work of segmenting the text into characters.
  std::size_t scalars = 0;
  for (std::size_t offset = 0; offset < text.size();) {
    if (!decodeUtf8Scalar(text, offset) || ++scalars > maximumTextScalars) return false;
  }
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max())) return false;

  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UText, TextCloser> utf8(
      utext_openUTF8(nullptr, text.data(), static_cast<std::int64_t>(text.size()), &status));
  if (U_FAILURE(status)) return false;
  std::unique_ptr<UBreakIterator, BreakIteratorCloser> characters(ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status));
  if (U_FAILURE(status)) return false;
  ubrk_setUText(characters.get(), utf8.get(), &status);
  if (U_FAILURE(status)) return false;

  // Over UTF-8 text the boundaries are byte offsets; each starts one character.
  std::size_t count = 0;
  for (std::int32_t start = ubrk_first(characters.get());
       start != UBRK_DONE && static_cast<std::size_t>(start) < text.size(); start = ubrk_next(characters.get())) {
    if (++count > largestTextCharacters) return false;
    std::size_t offset = static_cast<std::size_t>(start);
    const std::optional<char32_t> first = decodeUtf8Scalar(text, offset);
    if (!first || isLineBreak(*first)) return false;
  }
  return count > 0;
}

bool RecipeInterpreter::isValidProfile(const Profile2D& profile) {
  if (profile.contours.empty() || profile.contours.size() > Recipe::maximumProfileContours) return false;
  for (const Profile2D::Contour& contour : profile.contours) {
    if (contour.size() < 3 || contour.size() > Recipe::maximumProfilePoints) return false;
  }
  for (const Profile2D::Contour& contour : profile.contours) {
    for (const Point2D& point : contour) {
      if (!isWithin(point.x.value, largestMeasure) || !isWithin(point.y.value, largestMeasure)) return false;
    }
  }
  if (!profile.isSimple()) return false;
  return profile.normalizedWinding().signedArea().value > 0.0;
}

void RecipeInterpreter::checkFields(const RecipeStep& step, std::int64_t number) {
  const auto isPresent = [&](RecipeField field) {
    switch (field) {
      case RecipeField::width:
        return step.width.has_value();
      case RecipeField::depth:
        return step.depth.has_value();
      case RecipeField::height:
        return step.height.has_value();
      case RecipeField::radius:
        return step.radius.has_value();
      case RecipeField::innerRadius:
        return step.innerRadius.has_value();
      case RecipeField::thickness:
        return step.thickness.has_value();
      case RecipeField::x:
        return step.x.has_value();
      case RecipeField::y:
        return step.y.has_value();
      case RecipeField::z:
        return step.z.has_value();
      case RecipeField::count:
        return step.count.has_value();
      case RecipeField::text:
        return step.text.has_value();
      case RecipeField::points:
        return step.points.has_value();
      case RecipeField::angle:
        return step.angle.has_value();
      case RecipeField::profile:
        return step.profile.has_value();
    }
    return false;
  };
  for (const RecipeField field : requiredFields(step.operation)) {
    if (!isPresent(field)) throw RecipeError::missingField(number, key(field));
  }

  const double offsetLimit = step.operation == RecipeOperation::rotate ? largestRotation : largestOffset;
  const auto accepted = [&](RecipeField field) {
    switch (field) {
      case RecipeField::width:
        return isMeasure(*step.width);
      case RecipeField::depth:
        return isMeasure(*step.depth);
      case RecipeField::height:
        return isMeasure(*step.height);
      case RecipeField::radius:
        return isMeasure(*step.radius);
      case RecipeField::innerRadius:
        return isMeasure(*step.innerRadius);
      case RecipeField::thickness:
        return isMeasure(*step.thickness);
      case RecipeField::x:
        return isWithin(*step.x, offsetLimit);
      case RecipeField::y:
        return isWithin(*step.y, offsetLimit);
      case RecipeField::z:
        return isWithin(*step.z, offsetLimit);
      case RecipeField::count:
        return *step.count >= 1 && *step.count <= largestCount;
      case RecipeField::text:
        return isValidText(*step.text);
      case RecipeField::points: {
        const std::vector<double>& values = *step.points;
        const std::size_t n = values.size();
        if (n % 2 != 0 || n < 2 * Recipe::outlinePointRange.lowerBound ||
            n > 2 * Recipe::outlinePointRange.upperBound) {
          return false;
        }
        return std::all_of(values.begin(), values.end(), [](double v) { return isWithin(v, largestMeasure); });
      }
      case RecipeField::angle: {
        const double angle = *step.angle;
        return std::isfinite(angle) && angle >= smallestMeasure && angle <= largestAngle;
      }
      case RecipeField::profile:
        return isValidProfile(*step.profile);
    }
    return false;
  };
  for (const RecipeField field : allRecipeFields) {
    if (isPresent(field) && !accepted(field)) throw RecipeError::outOfRange(number, key(field));
  }

  if (step.operation == RecipeOperation::tube && !(*step.radius > *step.innerRadius)) {
    throw RecipeError::outOfRange(number, key(RecipeField::innerRadius));
  }
}

std::int64_t RecipeInterpreter::depth(std::size_t step, const Recipe& recipe) {
  // Inputs name earlier steps only, so one ascending pass settles every depth.
  std::vector<std::int64_t> depths(step + 1, 1);
  for (std::size_t i = 0; i <= step; ++i) {
    for (const std::int64_t input : recipe.steps[i].inputs) {
      depths[i] = std::max(depths[i], depths[static_cast<std::size_t>(input)] + 1);
    }
  }
  return depths[step];
}

void RecipeInterpreter::validate(const Recipe& recipe) {
  const std::vector<RecipeStep>& steps = recipe.steps;
  if (steps.empty()) throw RecipeError::empty();
  if (steps.size() > Recipe::maximumSteps) throw RecipeError::tooManySteps(static_cast<std::int64_t>(steps.size()));

  std::set<std::int64_t> used;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const RecipeStep& step = steps[i];
    const auto number = static_cast<std::int64_t>(i);
    const ClosedRange<std::size_t> arity = inputArity(step.operation);
    if (!arity.contains(step.inputs.size())) {
      throw RecipeError::wrongInputCount(number, arity, step.inputs.size());
    }
    for (const std::int64_t input : step.inputs) {
      if (input < 0 || input >= number) throw RecipeError::invalidInput(number, input);
      if (!used.insert(input).second) throw RecipeError::inputReused(input);
    }
    checkFields(step, number);
  }

  for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
    if (!used.contains(static_cast<std::int64_t>(i))) throw RecipeError::unusedStep(static_cast<std::int64_t>(i));
  }

  const std::size_t last = steps.size() - 1;
  const std::int64_t lastDepth = depth(last, recipe);
  if (lastDepth > static_cast<std::int64_t>(Recipe::maximumDepth)) throw RecipeError::tooDeep(lastDepth);

  // Copies reaching each step: a pattern multiplies the most copies among its inputs. Counts are at
  // most 50 and the running product stays within the bound before it is multiplied, so nothing
  // overflows.
  std::vector<std::int64_t> copies(steps.size(), 1);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    for (const std::int64_t input : steps[i].inputs) {
      copies[i] = std::max(copies[i], copies[static_cast<std::size_t>(input)]);
    }
    if (isPatternOperation(steps[i].operation)) {
      copies[i] *= *steps[i].count;
      if (copies[i] > maximumPatternCopies) {
        throw RecipeError::outOfRange(static_cast<std::int64_t>(i), key(RecipeField::count));
      }
    }
  }
}

Solid RecipeInterpreter::evaluate(const RecipeStep& step, const std::vector<Solid>& inputs) {
  const Tessellation& tessellation = Tessellation::standard;
  const auto x = Millimeters(step.x.value_or(0.0));
  const auto y = Millimeters(step.y.value_or(0.0));
  const auto z = Millimeters(step.z.value_or(0.0));
  switch (step.operation) {
    case RecipeOperation::box:
      return Solid::box(*step.width, *step.depth, *step.height);
    case RecipeOperation::cylinder:
      return Solid::cylinder(*step.radius, *step.height, tessellation);
    case RecipeOperation::sphere:
      return Solid::sphere(*step.radius, tessellation);
    case RecipeOperation::cone:
      return Solid::cone(*step.radius, *step.height, tessellation);
    case RecipeOperation::tube:
      return Solid::tube(*step.radius, *step.innerRadius, *step.height, tessellation);
    case RecipeOperation::hexPrism:
      return Solid::hexagonalPrism(*step.width, *step.height);
    case RecipeOperation::outline: {
      const std::vector<double>& values = *step.points;
      Profile2D::Contour points;
      points.reserve(values.size() / 2);
      for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
        points.push_back(Point2D{values[i], values[i + 1]});
      }
      return Solid::plate(Profile2D(std::move(points)), *step.height);
    }
    case RecipeOperation::extrude:
      return Solid::extrude(step.profile->normalizedWinding(), *step.height, Degrees(0.0), {1.0, 1.0}, 0);
    case RecipeOperation::revolve:
      return Solid::revolve(step.profile->normalizedWinding(), Degrees(*step.angle), tessellation);
    case RecipeOperation::union_:
      return Solid::union_(inputs);
    case RecipeOperation::difference:
      return inputs.front().subtracting(std::vector<Solid>(inputs.begin() + 1, inputs.end()));
    case RecipeOperation::intersection: {
      Solid result = inputs.front();
      for (std::size_t i = 1; i < inputs.size(); ++i) {
        result = result.intersection(inputs[i]);
      }
      return result;
    }
    case RecipeOperation::translate:
      return inputs.front().translated(x, y, z);
    case RecipeOperation::rotate:
      return inputs.front().rotated(Degrees(x.value), Degrees(y.value), Degrees(z.value));
    case RecipeOperation::hole:
      return inputs.front().drillingThroughHole(Point2D{x, y}, Millimeters(2.0 * *step.radius), tessellation);
    case RecipeOperation::chamfer:
      return inputs.front().chamfering(SolidFace::top, *step.radius);
    case RecipeOperation::fillet:
      return inputs.front().filleting(SolidFace::top, *step.radius, tessellation);
    case RecipeOperation::shell:
      return inputs.front().shelling(*step.thickness, {SolidFace::top});
    case RecipeOperation::linearPattern:
      return inputs.front().linearPattern(*step.count, Vector3D{x, y, z});
    case RecipeOperation::circularPattern:
      return inputs.front().circularPattern(*step.count, Point2D{x, y}, Degrees(360.0));
    case RecipeOperation::engrave:
      return inputs.front().addingText(*step.text, TextStyle::engraved, Point2D{x, y}, *step.height,
                                       step.thickness.value_or(defaultEngravingDepth), Degrees(0.0), engravingFont,
                                       tessellation);
  }
  throw GeometryError::invalidParameter("operation", "opération inconnue.");
}

void RecipeInterpreter::checkWork(const Recipe& recipe) {
  std::vector<RecipeWorkEstimate> estimates;
  estimates.reserve(recipe.steps.size());
  for (std::size_t i = 0; i < recipe.steps.size(); ++i) {
    const RecipeStep& step = recipe.steps[i];
    const auto number = static_cast<std::int64_t>(i);
    std::vector<RecipeWorkEstimate> inputs;
    for (const std::int64_t input : step.inputs) inputs.push_back(estimates[static_cast<std::size_t>(input)]);
    const RecipeWorkEstimate estimate = RecipeWorkEstimate::of(step, inputs);
    // Overlaps first: they are what a user of a pattern can change, and they cost the most.
    if (estimate.overlapping > static_cast<double>(maximumOverlappingTriangles)) {
      throw tooMuch(number, step, std::string(overlappingTriangles), estimate.overlapping, maximumOverlappingTriangles);
    }
    if (estimate.corefined > static_cast<double>(maximumCorefinedTriangles)) {
      throw tooMuch(number, step, std::string(corefinedTriangles), estimate.corefined, maximumCorefinedTriangles);
    }
    if (estimate.triangles > static_cast<double>(maximumStepTriangles)) {
      throw tooMuch(number, step, std::string(resultTriangles), estimate.triangles, maximumStepTriangles);
    }
    estimates.push_back(estimate);
  }
}

Solid RecipeInterpreter::run(const Recipe& recipe) {
  validate(recipe);
  checkWork(recipe);
  const std::vector<RecipeStep>& steps = recipe.steps;
  // After validation each result feeds exactly one later step, so it is released once used.
  std::vector<std::optional<Solid>> results(steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const RecipeStep& step = steps[i];
    const auto number = static_cast<std::int64_t>(i);
    std::vector<Solid> inputs;
    inputs.reserve(step.inputs.size());
    for (const std::int64_t input : step.inputs) {
      inputs.push_back(std::move(*results[static_cast<std::size_t>(input)]));
      results[static_cast<std::size_t>(input)].reset();
    }

    // The estimates are checked; the real counts keep a step that makes far more than estimated
    // from feeding the next. Inputs have been counted already, so these counts are cheap; each
    // is at most the budget, so the sums cannot overflow.
    std::int64_t handed = 0;
    for (const Solid& input : inputs) {
      handed += input.triangleCount();
    }
    const std::int64_t copies = isPatternOperation(step.operation) ? *step.count : 1;
    if (handed > maximumStepTriangles / copies) {
      throw tooMuch(number, step, std::string(resultTriangles),
                    static_cast<double>(handed) * static_cast<double>(copies), maximumStepTriangles);
    }

    Solid result = atStep(number, [&] { return evaluate(step, inputs); });
    inputs.clear();
    const std::int64_t made = atStep(number, [&] { return result.triangleCount(); });
    if (made > maximumStepTriangles) {
      throw tooMuch(number, step, std::string(resultTriangles), static_cast<double>(made), maximumStepTriangles);
    }
    results[i] = std::move(result);
  }

  const auto last = static_cast<std::int64_t>(steps.size() - 1);
  const Solid solid = atStep(last, [&] { return results.back()->validated(); });
  if (solid.isEmpty()) {
    throw RecipeError::geometry(last, GeometryError::invalidParameter("recipe", "le résultat est vide."));
  }
  return solid;
}

Solid RecipeInterpreter::build(const Recipe& recipe) { return run(recipe); }

void RecipeInterpreter::verify(const Recipe& recipe) { static_cast<void>(run(recipe)); }

}  // namespace zelto
