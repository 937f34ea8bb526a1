// Recognising a catalogue template, or an off-catalogue request, by keyword without a model.

#include <algorithm>
#include <iterator>
#include <string>

#include "ZeltoIntelligence/Requests/RequestAnalysis.hpp"
#include "ZeltoIntelligence/Requests/RequestText.hpp"
#include "ZeltoIntelligence/Requests/RequestWords.hpp"
#include "ZeltoIntelligence/Requests/TemplateKeywords.hpp"
#include "ZeltoIntelligence/Requests/TemplatePrecedence.hpp"

namespace zelto {

namespace {

namespace words = requestWords;

// The request with a space at each end, so that keywords with a leading or trailing space also
// match at the ends of the request.
SearchText paddedText(const std::string& normalized) { return SearchText(" " + normalized + " "); }

bool isBasicShape(std::string_view id) { return id.starts_with("shape."); }

const TemplateKeywordEntry* keywordEntry(std::string_view id) {
  const std::vector<TemplateKeywordEntry>& entries = templateKeywords();
  const auto found = std::find_if(entries.begin(), entries.end(),
                                  [id](const TemplateKeywordEntry& entry) { return entry.templateID == id; });
  return found == entries.end() ? nullptr : &*found;
}

bool matchesByKeyword(std::string_view id, const SearchText& text) {
  const TemplateKeywordEntry* entry = keywordEntry(id);
  return entry != nullptr && text.containsAny(entry->keywords);
}

std::optional<TemplateDescriptor> candidate(const std::vector<TemplateDescriptor>& candidates, std::string_view id) {
  const auto found = std::find_if(candidates.begin(), candidates.end(), [id](const TemplateDescriptor& descriptor) {
    return descriptor.id().rawValue == id;
  });
  return found == candidates.end() ? std::nullopt : std::optional<TemplateDescriptor>(*found);
}

std::optional<std::string_view> brickTemplateID(const SearchText& text) {
  if (!text.containsAny(words::brickGateWords())) {
    return std::nullopt;
  }
  if (text.contains("gridfinity")) {
    return "bricks.adapter";
  }
  if (text.containsAny(words::brickPencilCupWords())) {
    return "bricks.pencilcup";
  }
  if (text.containsAny(words::brickBookendWords())) {
    return "bricks.bookend";
  }
  if (text.containsAny(words::brickBoxWords())) {
    return "bricks.box";
  }
  return "bricks.brick";
}

// The first occurrence of any of `list`, or nothing when none occurs.
std::optional<std::size_t> earliestOccurrence(const SearchText& text, const std::vector<std::string_view>& list) {
  std::optional<std::size_t> earliest;
  for (const std::string_view word : list) {
    if (const std::optional<std::size_t> offset = text.firstOccurrence(word);
        offset && (!earliest || *offset < *earliest)) {
      earliest = offset;
    }
  }
  return earliest;
}

// A label word before any bin word asks for the label itself ("étiquette pour bac gridfinity");
// after it, for a bin with a label.
bool wantsGridfinityLabel(const SearchText& text) {
  if (text.containsAny(words::labelTabPhrases())) {
    return false;
  }
  const std::optional<std::size_t> label = earliestOccurrence(text, words::labelWords());
  if (!label) {
    return false;
  }
  const std::optional<std::size_t> bin = earliestOccurrence(text, words::binWords());
  return !bin || *label < *bin;
}

bool mentionsAddedFeature(const SearchText& text) {
  return text.containsAny(words::featureWords()) || text.containsAny(words::accessoryWords());
}

bool mentionsTemplateKeyword(bool shapes, const SearchText& text) {
  return std::any_of(templateKeywords().begin(), templateKeywords().end(), [&](const TemplateKeywordEntry& entry) {
    return isBasicShape(entry.templateID) == shapes && text.containsAny(entry.keywords);
  });
}

std::string_view gridfinityTemplateID(const SearchText& text) {
  if (matchesByKeyword("gridfinity.baseplate", text)) {
    return "gridfinity.baseplate";
  }
  return wantsGridfinityLabel(text) ? "gridfinity.label" : "gridfinity.bin";
}

bool containsID(const std::vector<std::string_view>& ids, std::string_view id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void removeID(std::vector<std::string_view>& ids, std::string_view id) { std::erase(ids, id); }

// The catalogue objects left once the more specific ones have displaced the others.
std::vector<std::string_view> afterPrecedence(std::vector<std::string_view> objects) {
  for (const TemplatePrecedenceRule& rule : templatePrecedence()) {
    if (containsID(objects, rule.templateID)) {
      std::erase_if(objects, [&rule](std::string_view id) { return containsID(rule.displaced, id); });
    }
  }
  return objects;
}

// The one basic shape a request names, once rival shapes have been settled.
std::optional<std::string_view> recognizedShape(std::vector<std::string_view> shapes, const SearchText& text) {
  if (shapes.size() == 1 && shapes.front() == "shape.cylinder" && text.containsAny(words::hollowWords())) {
    shapes = {"shape.tube"};
  }
  if (std::any_of(shapes.begin(), shapes.end(), [](std::string_view id) { return containsID(cylinderRivals(), id); })) {
    removeID(shapes, "shape.cylinder");
  }
  if (containsID(shapes, "shape.frustum")) {
    removeID(shapes, "shape.cone");
  }
  if (containsID(shapes, "shape.section")) {
    removeID(shapes, "shape.tube");
  }
  return shapes.size() == 1 ? std::optional<std::string_view>(shapes.front()) : std::nullopt;
}

}  // namespace

std::optional<TemplateDescriptor> RequestAnalysis::recognizedTemplate(
    const std::vector<TemplateDescriptor>& candidates) const {
  const SearchText text = paddedText(normalized);
  if (const std::optional<std::string_view> brick = brickTemplateID(text)) {
    return candidate(candidates, *brick);
  }
  if (text.contains("gridfinity")) {
    return candidate(candidates, gridfinityTemplateID(text));
  }
  std::vector<std::string_view> matches;
  for (const TemplateDescriptor& descriptor : candidates) {
    if (matchesByKeyword(descriptor.id().rawValue, text)) {
      matches.push_back(descriptor.id().rawValue);
    }
  }
  std::vector<std::string_view> objects;
  std::copy_if(matches.begin(), matches.end(), std::back_inserter(objects),
               [](std::string_view id) { return !isBasicShape(id); });
  objects = afterPrecedence(std::move(objects));
  if (objects.size() == 1) {
    return candidate(candidates, objects.front());
  }
  if (objects.size() >= 2 || mentionsAddedFeature(text)) {
    return std::nullopt;
  }
  const std::optional<std::string_view> shape = recognizedShape(std::move(matches), text);
  return shape ? candidate(candidates, *shape) : std::nullopt;
}

bool RequestAnalysis::asksOffCatalogue() const {
  const SearchText text = paddedText(normalized);
  if (text.contains("gridfinity") || mentionsTemplateKeyword(false, text)) {
    return false;
  }
  if (text.containsAny(words::accessoryWords())) {
    return true;
  }
  return mentionsTemplateKeyword(true, text) && mentionsAddedFeature(text);
}

}  // namespace zelto
