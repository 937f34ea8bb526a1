#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ZeltoGeometry/MetricSize.hpp"
#include "ZeltoIntelligence/Requests/CompartmentRequest.hpp"
#include "ZeltoTemplates/Catalogue/TemplateDescriptor.hpp"
#include "ZeltoTemplates/Model/ParameterField.hpp"
#include "ZeltoTemplates/Model/ParameterValue.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"

namespace zelto {

// The numbers and explicit wishes of a request, read without a language model: the grid of
// dimensions ("120 x 80 x 40 mm", "4 par 3"), lengths with their units, diameters, the metric
// screw size, compartments asked for or refused, and keywords that set a parameter. The readings
// restate the request to the model, are imposed on the model's answer, and recognise a template
// outright. Requests may be written in French, English, Italian, Spanish, German, Japanese or
// Chinese.
//
// A plain immutable value: any thread may build or read analyses at the same time.
struct RequestAnalysis {
  std::vector<double> grid;   // the first grid's two or three numbers, as written (width, depth, height)
  bool gridIsLength = false;  // a grid followed directly by a length unit
  std::optional<MetricSize> metricSize;
  std::vector<double> lengths;    // every number with a length unit, in millimetres, in text order
  std::vector<double> diameters;  // every number named as a diameter, taken as millimetres
  std::vector<double> numbers;    // every number of the request, in text order
  std::map<std::string, ParameterValue> keywords;
  std::optional<CompartmentRequest> compartments;
  std::string normalized;  // the lowercased request, commas made points, that every reading works on

  // Reads `request`, already trimmed of white space at both ends. Never fails.
  explicit RequestAnalysis(std::string_view request);

  // A French restatement of what was read, for the model's instructions; nothing when nothing it
  // reports was read.
  std::optional<std::string> hintText() const;

  // The keywords that set `field`, for the model: one group per keyword row whose value the field
  // accepts ("sliding : coulissant, coulisse, …"); nothing when no row fits.
  static std::optional<std::string> keywordGuide(const ParameterField& field);

  // The values the request itself fixes for `descriptor`'s fields, to lay over the model's
  // answer: only keys the schema has, with values its fields accept.
  ParameterValues imposedValues(const TemplateDescriptor& descriptor) const;

  // The request's lengths, in order and with repetitions, that no length of `values` covers
  // (itself, its double or its half, within 0.01 mm). Gridfinity templates ignore their 42 mm
  // pitch and 7 mm height unit.
  std::vector<double> lengthsLeftOut(const ParameterValues& values, const TemplateDescriptor& descriptor) const;

  // Whether the request asks for compartments that `values` do not divide.
  bool compartmentsMissing(const ParameterValues& values, const TemplateDescriptor& descriptor) const;

  // The keys that count compartments along the first and the second axis, for templates with
  // dividers; nothing otherwise.
  static std::optional<std::pair<std::string, std::string>> compartmentKeys(const TemplateDescriptor& descriptor);

  // The candidate that the request names outright by keyword, or nothing when it names none or
  // leaves two objects (or two shapes) in play.
  std::optional<TemplateDescriptor> recognizedTemplate(const std::vector<TemplateDescriptor>& candidates) const;

  // Whether the request asks for an object outside the catalogue: an accessory such as a keychain,
  // or a basic shape with an added feature (a hole, an engraving).
  bool asksOffCatalogue() const;

  friend bool operator==(const RequestAnalysis&, const RequestAnalysis&) = default;
};

}  // namespace zelto
