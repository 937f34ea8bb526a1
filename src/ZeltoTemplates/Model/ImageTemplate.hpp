#pragma once

// The contract of a template that builds from a picture as well as its parameters. It is a
// template type like the others (TemplateDescribing), minus the plain builder, plus, as static
// functions:
//
//   static LuminanceGrid demoImage();   // the picture it shows and builds until the user gives one
//   static Solid makeSolid(const Parameters&, const LuminanceGrid&, const PrintProfile&);
//                                        // throws only GeometryError

#include <concepts>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/LuminanceGrid.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

template <class T>
concept ImageTemplate = TemplateDescribing<T> &&
    requires(const typename T::Parameters& parameters, const LuminanceGrid& image, const PrintProfile& profile) {
  { T::demoImage() } -> std::convertible_to<LuminanceGrid>;
  { T::makeSolid(parameters, image, profile) } -> std::same_as<Solid>;
};

// Validates the parameters (the picture is not examined), then builds with `image`: fails like
// the plain templates' build, before the picture is used when there is a blocking issue.
template <ImageTemplate T>
Solid build(const typename T::Parameters& parameters, const LuminanceGrid& image, const PrintProfile& profile) {
  return buildUnlessBlocked(parameters.validationIssues(profile),
                            [&] { return T::makeSolid(parameters, image, profile); });
}

}  // namespace zelto
