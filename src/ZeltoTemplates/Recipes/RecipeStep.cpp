#include "ZeltoTemplates/Recipes/RecipeStep.hpp"

#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

#include "ZeltoFoundation/Hashing.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoFoundation/Json/JsonEncoding.hpp"

namespace zelto {

namespace {

nlohmann::ordered_json numberJson(double value) { return nlohmann::ordered_json(encodeNumber(value)); }

void writeIfPresent(nlohmann::ordered_json& json, RecipeField field, const std::optional<double>& value) {
  if (value) {
    json[std::string(rawValue(field))] = numberJson(*value);
  }
}

}  // namespace

void to_json(nlohmann::ordered_json& result, const RecipeStep& step) {
  // Built aside and handed over at the end: a refused number must not leave `result` half made,
  // which nlohmann cannot release when it is being constructed from the step.
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["operation"] = rawValue(step.operation);
  json["inputs"] = step.inputs;
  writeIfPresent(json, RecipeField::width, step.width);
  writeIfPresent(json, RecipeField::depth, step.depth);
  writeIfPresent(json, RecipeField::height, step.height);
  writeIfPresent(json, RecipeField::radius, step.radius);
  writeIfPresent(json, RecipeField::innerRadius, step.innerRadius);
  writeIfPresent(json, RecipeField::thickness, step.thickness);
  writeIfPresent(json, RecipeField::x, step.x);
  writeIfPresent(json, RecipeField::y, step.y);
  writeIfPresent(json, RecipeField::z, step.z);
  if (step.count) {
    json["count"] = *step.count;
  }
  if (step.text) {
    json["text"] = *step.text;
  }
  if (step.points) {
    nlohmann::ordered_json points = nlohmann::ordered_json::array();
    for (double coordinate : *step.points) {
      points.push_back(numberJson(coordinate));
    }
    json["points"] = std::move(points);
  }
  writeIfPresent(json, RecipeField::angle, step.angle);
  if (step.profile) {
    json["profile"] = nlohmann::ordered_json(nlohmann::json(*step.profile));
  }
  result = std::move(json);
}

void to_json(nlohmann::json& json, const RecipeStep& step) { json = nlohmann::json(nlohmann::ordered_json(step)); }

void from_json(const nlohmann::json& json, RecipeStep& step) {
  const JsonReader reader(json);
  RecipeStep read;
  read.operation = reader.decode<RecipeOperation>("operation");
  // A step that takes no input may leave "inputs" out; one that is there, null included, must be
  // a list of step numbers.
  if (reader.contains("inputs")) {
    read.inputs = reader.decode<std::vector<std::int64_t>>("inputs");
  }
  read.width = reader.decodeIfPresent<double>("width");
  read.depth = reader.decodeIfPresent<double>("depth");
  read.height = reader.decodeIfPresent<double>("height");
  read.radius = reader.decodeIfPresent<double>("radius");
  read.innerRadius = reader.decodeIfPresent<double>("innerRadius");
  read.thickness = reader.decodeIfPresent<double>("thickness");
  read.x = reader.decodeIfPresent<double>("x");
  read.y = reader.decodeIfPresent<double>("y");
  read.z = reader.decodeIfPresent<double>("z");
  read.count = reader.decodeIfPresent<std::int64_t>("count");
  read.text = reader.decodeIfPresent<std::string>("text");
  read.points = reader.decodeIfPresent<std::vector<double>>("points");
  read.angle = reader.decodeIfPresent<double>("angle");
  read.profile = reader.decodeIfPresent<Profile2D>("profile");
  step = std::move(read);
}

}  // namespace zelto

namespace {

// An absent value hashes apart from every present one.
template <class T, class Hash>
std::size_t hashOptional(std::size_t seed, const std::optional<T>& value, Hash hash) {
  seed = zelto::hashCombine(seed, value.has_value() ? 1 : 0);
  return value ? zelto::hashCombine(seed, hash(*value)) : seed;
}

std::size_t hashMeasure(std::size_t seed, const std::optional<double>& value) {
  return hashOptional(seed, value, zelto::hashDouble);
}

}  // namespace

std::size_t std::hash<zelto::RecipeStep>::operator()(const zelto::RecipeStep& step) const noexcept {
  std::size_t seed = std::hash<zelto::RecipeOperation>{}(step.operation);
  seed = zelto::hashCombine(seed, step.inputs.size());
  for (std::int64_t input : step.inputs) {
    seed = zelto::hashCombine(seed, std::hash<std::int64_t>{}(input));
  }
  for (const std::optional<double>* measure : {&step.width, &step.depth, &step.height, &step.radius, &step.innerRadius,
                                               &step.thickness, &step.x, &step.y, &step.z}) {
    seed = hashMeasure(seed, *measure);
  }
  seed = hashOptional(seed, step.count, std::hash<std::int64_t>{});
  seed = hashOptional(seed, step.text, std::hash<std::string>{});
  seed = hashOptional(seed, step.points, [](const std::vector<double>& points) {
    std::size_t pointsSeed = points.size();
    for (double coordinate : points) {
      pointsSeed = zelto::hashCombine(pointsSeed, zelto::hashDouble(coordinate));
    }
    return pointsSeed;
  });
  seed = hashMeasure(seed, step.angle);
  return hashOptional(seed, step.profile, std::hash<zelto::Profile2D>{});
}
