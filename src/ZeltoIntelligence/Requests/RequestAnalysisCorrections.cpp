// The values a request imposes on the model's answer, and the checks of what the answer left out.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "ZeltoFoundation/Text/NumberText.hpp"
#include "ZeltoIntelligence/Requests/CountedWords.hpp"
#include "ZeltoIntelligence/Requests/KindAcceptance.hpp"
#include "ZeltoIntelligence/Requests/RequestAnalysis.hpp"
#include "ZeltoIntelligence/Requests/RequestPatterns.hpp"
#include "ZeltoIntelligence/Requests/RequestText.hpp"

namespace zelto {

namespace {

namespace patterns = requestPatterns;

constexpr double coverTolerance = 0.01;  // millimetres: a cited length this close to a value is that value
constexpr double largestCellCount = 12;  // whole grid numbers up to this, without a unit, count cells
constexpr std::array<const char*, 3> gridDimensionKeys{"width", "depth", "height"};

// Stores one imposed value, when the template has the key and its field accepts the value.
class Imposition {
 public:
  explicit Imposition(const ParameterSchema& schema) : schema_(schema) {}

  bool has(std::string_view key) const { return schema_.field(key) != nullptr; }

  void impose(std::string_view key, const ParameterValue& value) {
    const ParameterField* field = schema_.field(key);
    if (field != nullptr && kindAccepts(field->kind, value)) {
      values_.set(std::string(key), value);
    }
  }

  ParameterValues values() const { return values_; }
  bool holds(const std::string& key) const { return values_[key].has_value(); }

 private:
  const ParameterSchema& schema_;
  ParameterValues values_;
};

bool isCellGrid(const RequestAnalysis& analysis) {
  return !analysis.grid.empty() && !analysis.gridIsLength &&
         std::all_of(analysis.grid.begin(), analysis.grid.end(),
                     [](double number) { return number == std::round(number) && number <= largestCellCount; });
}

void imposeCells(const std::vector<double>& grid, Imposition& imposition) {
  // Whole numbers of at most 12: the conversions are exact.
  const auto cells = [&grid](std::size_t index) {
    return ParameterValue::integer(static_cast<std::int64_t>(grid[index]));
  };
  const std::size_t n = grid.size();
  if (imposition.has("unitsX")) {
    imposition.impose("unitsX", cells(0));
    if (n >= 2) {
      imposition.impose("unitsY", cells(1));
    }
    if (n >= 3) {
      imposition.impose("unitsZ", cells(2));
    }
  } else if (imposition.has("columns") && imposition.has("rows") && n == 2) {
    imposition.impose("columns", cells(0));
    imposition.impose("rows", cells(1));
  } else if (n == 2 && imposition.has("studsX")) {
    imposition.impose("studsX", cells(grid[0] >= grid[1] ? 0 : 1));
    imposition.impose("studsY", cells(grid[0] >= grid[1] ? 1 : 0));
  } else if (imposition.has("studs") && n == 2 && grid[0] == grid[1]) {
    imposition.impose("studs", cells(0));
  }
}

// The scale factor the request names ("échelle 2", "×1.5", "2 fois"), as a choice identifier.
std::optional<std::string> requestedScale(const std::string& text) {
  for (const TextPattern* pattern :
       {&patterns::scaleAfterWord(), &patterns::scaleAfterSign(), &patterns::scaleBeforeWord()}) {
    for (const PatternMatch& match : pattern->matches(text)) {
      const std::vector<PatternMatch> numbers = patterns::scaleNumber().matches(match.text);
      if (numbers.empty()) {
        continue;
      }
      const std::optional<double> scale = decimalNumber(numbers.back().text);
      if (scale && *scale >= 1 && *scale <= 10) {
        return *scale == std::round(*scale) ? integerText(static_cast<std::int64_t>(*scale)) : numbers.back().text;
      }
    }
  }
  return std::nullopt;
}

void imposeCounts(const std::string& text, Imposition& imposition) {
  for (const CountedWord& row : countedWords()) {
    for (const std::string_view word : row.words) {
      if (const std::optional<std::int64_t> count = patterns::countBefore(word, text)) {
        imposition.impose(row.key, ParameterValue::integer(*count));
        break;
      }
    }
  }
}

void imposeCompartments(const RequestAnalysis& analysis, const TemplateDescriptor& descriptor, Imposition& imposition) {
  const auto keys = RequestAnalysis::compartmentKeys(descriptor);
  if (!analysis.compartments || !keys || imposition.holds(keys->first)) {
    return;
  }
  if (const std::optional<std::int64_t> count = analysis.compartments->asCount()) {
    imposition.impose(keys->first, ParameterValue::integer(*count));
  } else if (analysis.compartments->requestCase() == CompartmentRequest::Case::refused) {
    imposition.impose(keys->first, ParameterValue::integer(1));
    imposition.impose(keys->second, ParameterValue::integer(1));
  }
}

}  // namespace

ParameterValues RequestAnalysis::imposedValues(const TemplateDescriptor& descriptor) const {
  Imposition imposition(descriptor.schema());
  if (isCellGrid(*this)) {
    imposeCells(grid, imposition);
  }
  if (imposition.has("clutch") && imposition.has("scale")) {
    if (const std::optional<std::string> scale = requestedScale(normalized)) {
      imposition.impose("scale", ParameterValue::choice(*scale));
    }
  }
  if (gridIsLength || std::any_of(grid.begin(), grid.end(), [](double number) { return number > largestCellCount; })) {
    for (std::size_t i = 0; i < std::min<std::size_t>(grid.size(), 3); ++i) {
      imposition.impose(gridDimensionKeys[i], ParameterValue::length(Millimeters(grid[i])));
    }
  }
  if (metricSize) {
    const ParameterValue size = ParameterValue::choice(std::string(rawValue(*metricSize)));
    imposition.impose("screwSize", size);
    imposition.impose("marking", size);
  }
  // The first cited length is taken as the thickness of a standard part.
  if (imposition.has("standardThickness") && !lengths.empty()) {
    imposition.impose("standardThickness", ParameterValue::toggle(false));
    imposition.impose("thickness", ParameterValue::length(Millimeters(lengths.front())));
  }
  imposeCounts(normalized, imposition);
  if (const std::optional<PatternMatch> module = patterns::gearModule().firstMatch(normalized)) {
    if (const std::optional<PatternMatch> number = patterns::number().firstMatch(module->text)) {
      if (const std::optional<double> value = decimalNumber(number->text)) {
        imposition.impose("module", ParameterValue::length(Millimeters(*value)));
      }
    }
  }
  if (diameters.size() == 1) {
    imposition.impose(imposition.has("diameter") ? "diameter" : "outerDiameter",
                      ParameterValue::length(Millimeters(diameters.front())));
  }
  for (const auto& [key, value] : keywords) {
    imposition.impose(key, value);
  }
  imposeCompartments(*this, descriptor, imposition);
  return imposition.values();
}

std::vector<double> RequestAnalysis::lengthsLeftOut(const ParameterValues& values,
                                                    const TemplateDescriptor& descriptor) const {
  std::vector<double> covered;
  for (const auto& [key, value] : values.storage) {
    if (const std::optional<Millimeters> length = value.asLength()) {
      covered.insert(covered.end(), {length->value, 2 * length->value, length->value / 2});
    }
  }
  const bool gridfinity = descriptor.id().rawValue.starts_with("gridfinity");
  std::vector<double> leftOut;
  for (const double length : lengths) {
    if (gridfinity && (length == 42 || length == 7)) {
      continue;
    }
    const bool isCovered = std::any_of(covered.begin(), covered.end(),
                                       [length](double number) { return std::abs(length - number) < coverTolerance; });
    if (!isCovered) {
      leftOut.push_back(length);
    }
  }
  return leftOut;
}

bool RequestAnalysis::compartmentsMissing(const ParameterValues& values, const TemplateDescriptor& descriptor) const {
  if (!compartments || compartments->requestCase() == CompartmentRequest::Case::refused) {
    return false;
  }
  const auto keys = compartmentKeys(descriptor);
  if (!keys) {
    return false;
  }
  const std::optional<ParameterValue> x = values[keys->first];
  if (const std::optional<std::int64_t> columns = x ? x->asInteger() : std::nullopt; columns && *columns > 1) {
    return false;
  }
  const std::optional<ParameterValue> y = values[keys->second];
  if (const std::optional<std::int64_t> rows = y ? y->asInteger() : std::nullopt) {
    return *rows < 2;
  }
  return true;
}

std::optional<std::pair<std::string, std::string>> RequestAnalysis::compartmentKeys(
    const TemplateDescriptor& descriptor) {
  const ParameterSchema& schema = descriptor.schema();
  if (schema.field("dividerThickness") == nullptr) {
    return std::nullopt;
  }
  if (schema.field("compartmentsX") != nullptr && schema.field("compartmentsY") != nullptr) {
    return std::pair<std::string, std::string>("compartmentsX", "compartmentsY");
  }
  if (schema.field("columns") != nullptr && schema.field("rows") != nullptr) {
    return std::pair<std::string, std::string>("columns", "rows");
  }
  return std::nullopt;
}

}  // namespace zelto
