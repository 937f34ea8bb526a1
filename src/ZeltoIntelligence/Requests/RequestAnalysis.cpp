#include "ZeltoIntelligence/Requests/RequestAnalysis.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "ZeltoFoundation/Text/NumberText.hpp"
#include "ZeltoIntelligence/Prompts/PromptText.hpp"
#include "ZeltoIntelligence/Requests/KindAcceptance.hpp"
#include "ZeltoIntelligence/Requests/ParameterKeywords.hpp"
#include "ZeltoIntelligence/Requests/RequestPatterns.hpp"
#include "ZeltoIntelligence/Requests/RequestText.hpp"
#include "ZeltoIntelligence/Requests/RequestWords.hpp"

namespace zelto {

namespace {

namespace patterns = requestPatterns;

std::vector<double> readGrid(const std::string& text) {
  std::vector<double> grid;
  if (const std::optional<PatternMatch> match = patterns::grid().firstMatch(text)) {
    for (const std::optional<std::string>& group : match->groups) {
      if (const std::optional<double> number = group ? decimalNumber(*group) : std::nullopt) {
        grid.push_back(*number);
      }
    }
  }
  return grid;
}

std::optional<MetricSize> readMetricSize(const std::string& text) {
  const std::optional<PatternMatch> match = patterns::metricSize().firstMatch(text);
  if (!match || match->text.empty()) {
    return std::nullopt;
  }
  std::string_view size = std::string_view(match->text).substr(1);
  while (!size.empty() && (size.front() == ' ' || size.front() == '\t')) {
    size.remove_prefix(1);
  }
  while (!size.empty() && (size.back() == ' ' || size.back() == '\t')) {
    size.remove_suffix(1);
  }
  std::string name = "M";
  name.append(size);
  return metricSizeFromRawValue(name);
}

// The first number inside a match's text.
std::optional<double> numberInside(const std::string& matchText) {
  const std::optional<PatternMatch> number = patterns::number().firstMatch(matchText);
  return number ? decimalNumber(number->text) : std::nullopt;
}

std::vector<double> readLengths(const std::string& text) {
  std::vector<double> lengths;
  for (const PatternMatch& match : patterns::length().matches(text)) {
    const std::optional<double> number = numberInside(match.text);
    if (!number) {
      continue;
    }
    double factor = 1;
    if (match.text.find("cm") != std::string::npos) {
      factor = 10;
    } else if (match.text.find("in") != std::string::npos || match.text.find('"') != std::string::npos) {
      factor = 25.4;
    }
    lengths.push_back(*number * factor);
  }
  return lengths;
}

std::vector<double> readNumbers(const std::string& text) {
  std::vector<double> numbers;
  for (const PatternMatch& match : patterns::freeNumber().matches(text)) {
    if (const std::optional<double> number = decimalNumber(match.text)) {
      numbers.push_back(*number);
    }
  }
  return numbers;
}

std::vector<double> readDiameters(const std::string& text) {
  std::vector<double> diameters;
  for (const TextPattern* pattern : {&patterns::diameterNumberFirst(), &patterns::diameterWordFirst()}) {
    for (const PatternMatch& match : pattern->matches(text)) {
      if (const std::optional<double> number = numberInside(match.text)) {
        diameters.push_back(*number);
      }
    }
  }
  return diameters;
}

// A bottom keyword ("fond", "bottom") in an open bottom means the opposite of a closed one.
bool negatedKeyword(const ParameterKeyword& row, const SearchText& text, std::size_t offset) {
  if (row.key == "closedBottom" && text.containsAny(requestWords::openBottomPhrases())) {
    return true;
  }
  return text.negatedAt(offset, requestWords::keywordNegations());
}

std::map<std::string, ParameterValue> readKeywords(const SearchText& text) {
  std::map<std::string, ParameterValue> keywords;
  for (const ParameterKeyword& row : parameterKeywords()) {
    const std::string key(row.key);
    if (keywords.contains(key)) {
      continue;
    }
    const std::optional<std::string_view> synonym = text.firstContained(row.synonyms);
    if (!synonym) {
      continue;
    }
    const bool negated = negatedKeyword(row, text, *text.firstOccurrence(*synonym));
    if (row.value.asToggle()) {
      keywords.emplace(key, ParameterValue::toggle(!negated));
    } else if (!negated) {
      keywords.emplace(key, row.value);
    }
  }
  return keywords;
}

std::optional<CompartmentRequest> readCompartments(const SearchText& text, const std::string& normalized) {
  std::vector<std::string_view> words = requestWords::dividerWords();
  const std::vector<std::string_view>& compartmentWords = requestWords::compartmentWords();
  words.insert(words.end(), compartmentWords.begin(), compartmentWords.end());
  const std::optional<std::string_view> named = text.firstContained(words);
  if (!named) {
    return std::nullopt;
  }
  if (text.negatedAt(*text.firstOccurrence(*named), requestWords::compartmentNegations())) {
    return CompartmentRequest::refused();
  }
  for (const std::string_view divider : requestWords::dividerWords()) {
    const std::optional<std::int64_t> dividers = patterns::countBefore(divider, normalized);
    // n dividers make n + 1 compartments; a count without a successor gives nothing.
    if (dividers && *dividers < std::numeric_limits<std::int64_t>::max()) {
      return CompartmentRequest::count(*dividers + 1);
    }
  }
  for (const std::string_view word : compartmentWords) {
    if (const std::optional<std::int64_t> count = patterns::countBefore(word, normalized)) {
      return CompartmentRequest::count(*count);
    }
  }
  return CompartmentRequest::some();
}

}  // namespace

RequestAnalysis::RequestAnalysis(std::string_view request) : normalized(normalizedRequest(request)) {
  grid = readGrid(normalized);
  gridIsLength = patterns::gridWithUnit().matchesSomewhere(normalized);
  metricSize = readMetricSize(normalized);
  lengths = readLengths(normalized);
  numbers = readNumbers(normalized);
  const SearchText text(normalized);
  keywords = readKeywords(text);
  diameters = readDiameters(normalized);
  compartments = readCompartments(text, normalized);
}

std::optional<std::string> RequestAnalysis::hintText() const {
  std::vector<std::string> lines;
  if (grid.size() >= 2) {
    std::vector<std::string> numbers;
    for (const double number : grid) {
      numbers.push_back(promptNumber(number));
    }
    lines.push_back("dimensions citées dans l'ordre largeur, profondeur, hauteur : " + joinedText(numbers, " × ") +
                    (gridIsLength ? " mm" : ""));
  }
  if (metricSize) {
    lines.push_back("vis " + std::string(rawValue(*metricSize)));
  }
  std::vector<std::string> cited;
  for (const double length : lengths) {
    const bool inGrid =
        std::any_of(grid.begin(), grid.end(), [length](double number) { return std::abs(length - number) < 0.01; });
    if (!inGrid) {
      cited.push_back(promptNumber(length) + " mm");
    }
  }
  if (!cited.empty()) {
    lines.push_back("longueurs citées : " + joinedText(cited, ", "));
  }
  for (const double diameter : diameters) {
    lines.push_back("diamètre " + promptNumber(diameter) + " mm, soit un rayon (radius) de " +
                    promptNumber(diameter * 0.5) + " mm");
  }
  if (compartments) {
    if (const std::optional<std::int64_t> count = compartments->asCount()) {
      lines.push_back(integerText(*count) + " compartiments (cloisons comprises)");
    } else if (compartments->requestCase() == CompartmentRequest::Case::some) {
      lines.push_back("compartiments demandés : au moins 2 cases");
    }
  }
  if (lines.empty()) {
    return std::nullopt;
  }
  return "Repères lus dans la demande : " + joinedText(lines, " ; ") + ".";
}

std::optional<std::string> RequestAnalysis::keywordGuide(const ParameterField& field) {
  std::vector<std::string> groups;
  for (const ParameterKeyword& row : parameterKeywords()) {
    if (row.key != field.key || !kindAccepts(field.kind, row.value)) {
      continue;
    }
    std::vector<std::string> synonyms(row.synonyms.begin(), row.synonyms.end());
    groups.push_back(promptValueText(row.value) + " : " + joinedText(synonyms, ", "));
  }
  if (groups.empty()) {
    return std::nullopt;
  }
  return joinedText(groups, " ; ");
}

}  // namespace zelto
