#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoGeometry/Units.hpp"
#include "ZeltoTemplates/Model/FunctionalDimension.hpp"
#include "ZeltoTemplates/Model/ImageTemplate.hpp"
#include "ZeltoTemplates/Model/LocalizedText.hpp"
#include "ZeltoTemplates/Model/LuminanceGrid.hpp"
#include "ZeltoTemplates/Model/ParameterSchema.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"
#include "ZeltoTemplates/Model/Template.hpp"
#include "ZeltoTemplates/Model/TemplateError.hpp"
#include "ZeltoTemplates/Model/TemplateFamily.hpp"
#include "ZeltoTemplates/Model/TemplateID.hpp"
#include "ZeltoTemplates/Model/ValidationIssue.hpp"

namespace zelto {

// One template of the catalogue with its type erased: its description, copied once, and
// operations that read stored values, decode them into the template's own parameters on every
// call, and call the template. Front ends reach every template only through these.
//
// A descriptor never changes; copies share its immutable parts, so it may be copied and used from
// several threads at once.
class TemplateDescriptor {
 public:
  using BuildValues = std::function<Solid(const ParameterValues&, const PrintProfile&)>;
  using CheckValues = std::function<std::vector<ValidationIssue>(const ParameterValues&, const PrintProfile&)>;
  using DescribeValues = std::function<LocalizedText(const ParameterValues&)>;
  using DimensionValues = std::function<std::vector<FunctionalDimension>(const ParameterValues&, const PrintProfile&)>;
  using SectionValues = std::function<std::optional<Millimeters>(const ParameterValues&, const PrintProfile&)>;
  using RebindImage = std::function<TemplateDescriptor(const LuminanceGrid&)>;

  // The construction every descriptor comes from, for a template type T: T's description, its
  // examples converted to values (an example that does not convert is left out, and so is its
  // title, so that examples and titles always line up), and the operations over stored values
  // with `build` (T's parameters and a profile to a solid, failing with TemplateError) as the
  // builder. Never fails.
  template <TemplateDescribing T, class Build>
  requires std::invocable<const Build&, const typename T::Parameters&, const PrintProfile&>
  static TemplateDescriptor make(std::optional<LuminanceGrid> image, RebindImage rebindImage, Build build);

  // A plain template's descriptor: no picture, and `build<T>` as the builder.
  template <Template T>
  static TemplateDescriptor forTemplate();

  // An image template's descriptor bound to `image`; it builds with that picture and can make
  // the same template's descriptor for another one.
  template <ImageTemplate T>
  static TemplateDescriptor forImageTemplate(const LuminanceGrid& image);

  const TemplateID& id() const noexcept { return description_->id; }
  TemplateFamily family() const noexcept { return description_->family; }
  int level() const noexcept { return description_->level; }
  const LocalizedText& localizedName() const noexcept { return description_->localizedName; }
  const LocalizedText& summary() const noexcept { return description_->summary; }
  const std::string& symbolName() const noexcept { return description_->symbolName; }
  const ParameterSchema& schema() const noexcept { return description_->schema; }
  const std::vector<ParameterValues>& examples() const noexcept { return description_->examples; }
  // One per element of examples(), describing it.
  const std::vector<LocalizedText>& exampleTitles() const noexcept { return description_->exampleTitles; }
  // The picture an image template's descriptor is bound to; nothing otherwise.
  const std::optional<LuminanceGrid>& image() const noexcept { return image_; }

  // The schema's issues when it reports any; otherwise the template's own check, warnings
  // included. Values that do not decode give the single blocking issue "Paramètres illisibles.".
  // Never fails.
  std::vector<ValidationIssue> validate(const ParameterValues& values, const PrintProfile& profile) const;

  // Fails with `invalidParameters` holding all the schema's issues when it reports any; otherwise
  // decodes (`malformedValues` when that fails) and builds the template, which refuses its own
  // blocking issues and wraps geometry failures.
  Solid build(const ParameterValues& values, const PrintProfile& profile) const;

  // The template's short description of the values; its name when they do not decode.
  LocalizedText shortDescription(const ParameterValues& values) const;
  // The template's drawing dimensions; none when the values do not decode.
  std::vector<FunctionalDimension> dimensions(const ParameterValues& values, const PrintProfile& profile) const;
  // Where the drawing's section cuts; nothing when the values do not decode.
  std::optional<Millimeters> sectionPlane(const ParameterValues& values, const PrintProfile& profile) const;

  // The same template's descriptor bound to `image`, or nothing for a template that takes no
  // picture. The receiver is left as it was.
  std::optional<TemplateDescriptor> replacingImage(const LuminanceGrid& image) const;

 private:
  struct Description {
    TemplateID id;
    TemplateFamily family;
    int level;
    LocalizedText localizedName;
    LocalizedText summary;
    std::string symbolName;
    ParameterSchema schema;
    std::vector<ParameterValues> examples;
    std::vector<LocalizedText> exampleTitles;
  };

  struct Operations {
    BuildValues buildValues;
    CheckValues checkValues;
    DescribeValues describeValues;
    DimensionValues dimensionValues;
    SectionValues sectionValues;
    RebindImage rebindImage;  // empty for templates that take no picture
  };

  TemplateDescriptor(std::shared_ptr<const Description> description, std::shared_ptr<const Operations> operations,
                     std::optional<LuminanceGrid> image)
      : description_(std::move(description)), operations_(std::move(operations)), image_(std::move(image)) {}

  // The values decoded into `Parameters`, or nothing when they do not decode.
  template <class Parameters>
  static std::optional<Parameters> decoded(const ParameterValues& values);

  std::shared_ptr<const Description> description_;
  std::shared_ptr<const Operations> operations_;
  std::optional<LuminanceGrid> image_;
};

// The issue of values that cannot be read into a template's parameters.
ValidationIssue unreadableValuesIssue();

// `TemplateDescriptor::forTemplate<T>()`.
template <Template T>
TemplateDescriptor descriptor() {
  return TemplateDescriptor::forTemplate<T>();
}

// `TemplateDescriptor::forImageTemplate<T>(image)`.
template <ImageTemplate T>
TemplateDescriptor descriptor(const LuminanceGrid& image) {
  return TemplateDescriptor::forImageTemplate<T>(image);
}

// An image template's descriptor bound to its demonstration picture.
template <ImageTemplate T>
TemplateDescriptor descriptor() {
  return TemplateDescriptor::forImageTemplate<T>(T::demoImage());
}

template <class Parameters>
std::optional<Parameters> TemplateDescriptor::decoded(const ParameterValues& values) {
  try {
    return values.template decode<Parameters>();
  } catch (const TemplateError&) {
    return std::nullopt;
  }
}

template <TemplateDescribing T, class Build>
requires std::invocable<const Build&, const typename T::Parameters&, const PrintProfile&> TemplateDescriptor
TemplateDescriptor::make(std::optional<LuminanceGrid> image, RebindImage rebindImage, Build build) {
  using Parameters = typename T::Parameters;
  auto description = std::make_shared<Description>(Description{TemplateID(T::id()),
                                                               TemplateFamily(T::family()),
                                                               T::level(),
                                                               LocalizedText(T::localizedName()),
                                                               LocalizedText(T::summary()),
                                                               std::string(T::symbolName()),
                                                               ParameterSchema(T::schema()),
                                                               {},
                                                               {}});
  for (const Parameters& example : std::vector<Parameters>(T::examples())) {
    try {
      description->examples.emplace_back(example, description->schema);
    } catch (const TemplateError&) {
      continue;
    }
    description->exampleTitles.emplace_back(T::shortDescription(example));
  }

  auto operations = std::make_shared<Operations>();
  operations->buildValues = [build = std::move(build)](const ParameterValues& values, const PrintProfile& profile) {
    // Decoding failures pass as they are: malformedValues.
    return Solid(build(values.template decode<Parameters>(), profile));
  };
  operations->checkValues = [](const ParameterValues& values, const PrintProfile& profile) {
    const std::optional<Parameters> parameters = decoded<Parameters>(values);
    if (!parameters) {
      return std::vector<ValidationIssue>{unreadableValuesIssue()};
    }
    return std::vector<ValidationIssue>(parameters->validationIssues(profile));
  };
  operations->describeValues = [](const ParameterValues& values) {
    const std::optional<Parameters> parameters = decoded<Parameters>(values);
    return parameters ? LocalizedText(T::shortDescription(*parameters)) : LocalizedText(T::localizedName());
  };
  operations->dimensionValues = [](const ParameterValues& values, const PrintProfile& profile) {
    const std::optional<Parameters> parameters = decoded<Parameters>(values);
    return parameters ? std::vector<FunctionalDimension>(T::dimensions(*parameters, profile))
                      : std::vector<FunctionalDimension>{};
  };
  operations->sectionValues = [](const ParameterValues& values, const PrintProfile& profile) {
    const std::optional<Parameters> parameters = decoded<Parameters>(values);
    return parameters ? std::optional<Millimeters>(T::sectionPlane(*parameters, profile)) : std::nullopt;
  };
  operations->rebindImage = std::move(rebindImage);
  return TemplateDescriptor(std::move(description), std::move(operations), std::move(image));
}

template <Template T>
TemplateDescriptor TemplateDescriptor::forTemplate() {
  return make<T>(std::nullopt, nullptr, [](const typename T::Parameters& parameters, const PrintProfile& profile) {
    return zelto::build<T>(parameters, profile);
  });
}

template <ImageTemplate T>
TemplateDescriptor TemplateDescriptor::forImageTemplate(const LuminanceGrid& image) {
  // The grid shares its bytes, so the builder's copy costs nothing and never changes.
  return make<T>(
      image, [](const LuminanceGrid& other) { return forImageTemplate<T>(other); },
      [image](const typename T::Parameters& parameters, const PrintProfile& profile) {
        return zelto::build<T>(parameters, image, profile);
      });
}

}  // namespace zelto
