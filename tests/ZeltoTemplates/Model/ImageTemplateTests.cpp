#include <gtest/gtest.h>

#include "ZeltoTemplates/Model/ImageTemplate.hpp"
#include "ZeltoTemplates/Support/FakeTemplates.hpp"

namespace zelto {
namespace imageTemplateTests {

using fakes::Relief;
using fakes::ReliefParameters;
using Severity = ValidationIssue::Severity;

static_assert(ImageTemplate<Relief>);
static_assert(!Template<Relief>);
static_assert(Template<fakes::Block> && !ImageTemplate<fakes::Block>);

const LuminanceGrid black(1, 1, {0});
const LuminanceGrid white(2, 1, {255, 255});

TEST(ImageTemplateTests, TheGivenPictureIsBuilt) {
  const ReliefParameters parameters{.side = 10, .relief = 4};
  const Solid dark = build<Relief>(parameters, black, PrintProfile::standard());
  const Solid light = build<Relief>(parameters, white, PrintProfile::standard());
  EXPECT_NEAR(dark.volume().value, 10 * 10 * 5, 1e-9);
  EXPECT_NEAR(light.volume().value, 10 * 10 * 1, 1e-9);
  ASSERT_TRUE(dark.boundingBox().has_value());
  EXPECT_EQ(dark.boundingBox()->max, (Vector3D{10, 10, 5}));
  EXPECT_TRUE(dark.toMesh().isClosedManifold());
  EXPECT_EQ(dark.genus(), 0);
}

TEST(ImageTemplateTests, WarningsNeverStopABuild) {
  const ReliefParameters parameters{.side = 10, .relief = 20};
  ASSERT_EQ(parameters.validationIssues(PrintProfile::standard()).size(), 1u);
  EXPECT_NEAR(build<Relief>(parameters, black, PrintProfile::standard()).volume().value, 10 * 10 * 21, 1e-9);
}

TEST(ImageTemplateTests, BlockingIssuesStopTheBuildBeforeThePictureIsUsed) {
  fakes::reliefBuilds = 0;
  const ReliefParameters parameters{.side = 90, .relief = 100};
  for (const LuminanceGrid& image : {black, white}) {
    try {
      (void)build<Relief>(parameters, image, PrintProfile::standard());
      ADD_FAILURE() << "built";
    } catch (const TemplateError& error) {
      EXPECT_EQ(error, TemplateError::invalidParameters(
                           {ValidationIssue("side", "Trop grand pour un relief.", Severity::blocking)}));
    }
  }
  EXPECT_EQ(fakes::reliefBuilds, 0);
}

TEST(ImageTemplateTests, GeometryRefusalsAreWrapped) {
  PrintProfile profile = PrintProfile::standard();
  profile.edgeRadius = 5;
  try {
    (void)build<Relief>(ReliefParameters{.side = 10, .relief = 1}, black, profile);
    FAIL() << "built";
  } catch (const TemplateError& error) {
    ASSERT_NE(error.geometryError(), nullptr);
    EXPECT_EQ(*error.geometryError(),
              GeometryError::invalidParameter("side", "doit être strictement positif (reçu 0.0 mm)."));
  }
}

}  // namespace imageTemplateTests
}  // namespace zelto
