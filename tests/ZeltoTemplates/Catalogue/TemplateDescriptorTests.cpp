#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "ZeltoTemplates/Catalogue/TemplateDescriptor.hpp"
#include "ZeltoTemplates/Support/FakeTemplates.hpp"

namespace zelto {
namespace templateDescriptorTests {

using fakes::Anchor;
using fakes::Block;
using fakes::BlockParameters;
using fakes::Relief;
using fakes::ReliefParameters;
using fakes::Slab;
using Severity = ValidationIssue::Severity;

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

ParameterValues blockValues(double width, double depth, double height, const std::string& anchor = "corner") {
  return ParameterValues({{"width", ParameterValue::length(width)},
                          {"depth", ParameterValue::length(depth)},
                          {"height", ParameterValue::length(height)},
                          {"anchor", ParameterValue::choice(anchor)}});
}

ParameterValues reliefValues(double side, double relief) {
  return ParameterValues({{"side", ParameterValue::length(side)}, {"relief", ParameterValue::length(relief)}});
}

ParameterValues with(ParameterValues values, const std::string& key, std::optional<ParameterValue> value) {
  values.set(key, std::move(value));
  return values;
}

TemplateError buildFailure(const TemplateDescriptor& descriptor, const ParameterValues& values,
                           const PrintProfile& profile = PrintProfile::standard()) {
  try {
    (void)descriptor.build(values, profile);
  } catch (const TemplateError& error) {
    return error;
  }
  ADD_FAILURE() << "built";
  return TemplateError::malformedValues("built");
}

// Values that pass the schema or not, but that the block's record cannot read.
std::vector<std::pair<const char*, ParameterValues>> undecodableBlockValues() {
  return {
      {"empty", ParameterValues()},
      {"missing height", with(blockValues(20, 10, 5), "height", std::nullopt)},
      {"NaN width", blockValues(notANumber, 10, 5)},
      {"infinite depth", blockValues(20, infinity, 5)},
      {"anchor the record no longer reads", blockValues(20, 10, 5, "legacy")},
  };
}

TEST(TemplateDescriptorTests, TheDescriptionIsTheTemplates) {
  const TemplateDescriptor block = descriptor<Block>();
  EXPECT_EQ(block.id(), TemplateID("test.block"));
  EXPECT_EQ(block.family(), TemplateFamily::shapes);
  EXPECT_EQ(block.level(), 3);
  EXPECT_EQ(block.localizedName(), LocalizedText("Bloc"));
  EXPECT_EQ(block.summary(), LocalizedText("Un bloc droit."));
  EXPECT_EQ(block.symbolName(), "cube");
  ASSERT_EQ(block.schema().fields.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(block.schema().fields[i].key, fakes::blockSchema().fields[i].key);
  }
  EXPECT_EQ(block.image(), std::nullopt);
  EXPECT_EQ(block.replacingImage(LuminanceGrid(1, 1, {9})), std::nullopt);
}

TEST(TemplateDescriptorTests, ExamplesAndTheirTitlesLineUp) {
  const TemplateDescriptor block = descriptor<Block>();
  // The third example cannot be stored (its width is not a number): it is left out with its title.
  EXPECT_EQ(block.examples(), (std::vector<ParameterValues>{blockValues(20, 10, 5), blockValues(50, 20, 2, "centre"),
                                                            blockValues(30, 30, 30)}));
  EXPECT_EQ(block.exampleTitles(), (std::vector<LocalizedText>{Block::shortDescription(Block::examples()[0]),
                                                               Block::shortDescription(Block::examples()[1]),
                                                               Block::shortDescription(Block::examples()[3])}));
  for (std::size_t i = 0; i < block.examples().size(); ++i) {
    EXPECT_EQ(block.shortDescription(block.examples()[i]), block.exampleTitles()[i]) << i;
  }

  const TemplateDescriptor slab = descriptor<Slab>();
  EXPECT_TRUE(slab.examples().empty());
  EXPECT_TRUE(slab.exampleTitles().empty());
}

TEST(TemplateDescriptorTests, ValuesThatDecodeReachTheTemplate) {
  const TemplateDescriptor block = descriptor<Block>();
  const ParameterValues centred = blockValues(40, 10, 6, "centre");
  const BlockParameters parameters{.width = 40, .depth = 10, .height = 6, .anchor = Anchor::centre};
  EXPECT_EQ(block.shortDescription(centred), LocalizedText("Bloc %@ × %@ × %@", {"40.0", "10.0", "6.0"}));
  EXPECT_EQ(block.dimensions(centred, PrintProfile::standard()),
            Block::dimensions(parameters, PrintProfile::standard()));
  EXPECT_EQ(block.sectionPlane(centred, PrintProfile::standard()), Millimeters(0));
  EXPECT_EQ(block.sectionPlane(blockValues(40, 10, 6), PrintProfile::standard()), Millimeters(20));
  EXPECT_TRUE(block.validate(centred, PrintProfile::standard()).empty());

  const Solid solid = block.build(centred, PrintProfile::standard());
  EXPECT_NEAR(solid.volume().value, 40 * 10 * 6, 1e-9);
  ASSERT_TRUE(solid.boundingBox().has_value());
  EXPECT_EQ(*solid.boundingBox(), (BoundingBox{Vector3D{-20, -5, 0}, Vector3D{20, 5, 6}}));
  EXPECT_TRUE(solid.toMesh().isClosedManifold());
  EXPECT_EQ(solid.genus(), 0);
}

TEST(TemplateDescriptorTests, ValuesThatDoNotDecodeGiveTheFallbacks) {
  const TemplateDescriptor block = descriptor<Block>();
  for (const auto& [name, values] : undecodableBlockValues()) {
    EXPECT_EQ(block.shortDescription(values), LocalizedText("Bloc")) << name;
    EXPECT_TRUE(block.dimensions(values, PrintProfile::standard()).empty()) << name;
    EXPECT_EQ(block.sectionPlane(values, PrintProfile::standard()), std::nullopt) << name;
    EXPECT_FALSE(block.validate(values, PrintProfile::standard()).empty()) << name;
    EXPECT_THROW((void)block.build(values, PrintProfile::standard()), TemplateError) << name;
  }
}

TEST(TemplateDescriptorTests, ValuesThatPassTheSchemaButDoNotDecode) {
  fakes::blockBuilds = 0;
  const TemplateDescriptor block = descriptor<Block>();
  const ParameterValues legacy = blockValues(20, 10, 5, "legacy");
  ASSERT_TRUE(block.schema().validate(legacy).empty());
  EXPECT_EQ(block.validate(legacy, PrintProfile::standard()), (std::vector<ValidationIssue>{unreadableValuesIssue()}));
  const ValidationIssue issue = block.validate(legacy, PrintProfile::standard()).front();
  EXPECT_EQ(issue.field, std::nullopt);
  EXPECT_EQ(issue.message.key(), "Paramètres illisibles.");
  EXPECT_EQ(issue.severity, Severity::blocking);

  const TemplateError error = buildFailure(block, legacy);
  ASSERT_NE(error.malformedValuesReason(), nullptr);
  EXPECT_NE(error.malformedValuesReason()->find("legacy"), std::string::npos);
  EXPECT_EQ(fakes::blockBuilds, 0);
}

TEST(TemplateDescriptorTests, SchemaIssuesComeAloneAndStopTheBuild) {
  const TemplateDescriptor block = descriptor<Block>();
  // An unknown key on values the block itself would refuse (deeper than wide): only the schema speaks.
  const ParameterValues unknown = with(blockValues(10, 20, 5), "colour", ParameterValue::choice("red"));
  const std::vector<ValidationIssue> unknownIssues = {
      ValidationIssue("colour", "Paramètre inconnu.", Severity::blocking)};
  EXPECT_EQ(block.validate(unknown, PrintProfile::standard()), unknownIssues);
  EXPECT_EQ(buildFailure(block, unknown), TemplateError::invalidParameters(unknownIssues));

  const std::vector<ValidationIssue> missing = {
      ValidationIssue("width", "Valeur manquante.", Severity::blocking),
      ValidationIssue("depth", "Valeur manquante.", Severity::blocking),
      ValidationIssue("height", "Valeur manquante.", Severity::blocking),
      ValidationIssue("anchor", "Valeur manquante.", Severity::blocking),
  };
  EXPECT_EQ(block.validate(ParameterValues(), PrintProfile::standard()), missing);
  EXPECT_EQ(buildFailure(block, ParameterValues()), TemplateError::invalidParameters(missing));
}

TEST(TemplateDescriptorTests, OutOfRangeValuesAreRefusedButStillDescribed) {
  const TemplateDescriptor block = descriptor<Block>();
  const ParameterValues wide = blockValues(500, 10, 5);
  const std::vector<ValidationIssue> issues = block.validate(wide, PrintProfile::standard());
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_EQ(issues[0].field, "width");
  EXPECT_EQ(issues[0].message.key(), "Doit être compris entre %@ et %@.");
  EXPECT_EQ(buildFailure(block, wide), TemplateError::invalidParameters(issues));
  EXPECT_EQ(block.shortDescription(wide), LocalizedText("Bloc %@ × %@ × %@", {"500.0", "10.0", "5.0"}));
  EXPECT_EQ(block.dimensions(wide, PrintProfile::standard()).size(), 1u);
  EXPECT_EQ(block.sectionPlane(wide, PrintProfile::standard()), Millimeters(250));
}

TEST(TemplateDescriptorTests, TheTemplatesOwnCheck) {
  const TemplateDescriptor block = descriptor<Block>();
  PrintProfile smallBed = PrintProfile::standard();
  smallBed.bedWidth = 100;

  // Two warnings only: reported, and the block is built.
  const ParameterValues thinAndWide = blockValues(150, 10, 0.5);
  const std::vector<ValidationIssue> warnings = {
      ValidationIssue("height", "Plus mince que deux lignes de buse.", Severity::warning),
      ValidationIssue("width", "Plus large que le plateau.", Severity::warning),
  };
  EXPECT_EQ(block.validate(thinAndWide, smallBed), warnings);
  EXPECT_NEAR(block.build(thinAndWide, smallBed).volume().value, 150 * 10 * 0.5, 1e-9);

  // A warning and a blocking issue: both reported, only the blocking one stops the build.
  const ParameterValues deepAndThin = blockValues(10, 20, 0.5);
  EXPECT_EQ(
      block.validate(deepAndThin, smallBed),
      (std::vector<ValidationIssue>{ValidationIssue("height", "Plus mince que deux lignes de buse.", Severity::warning),
                                    ValidationIssue("depth", "Plus profond que large.", Severity::blocking)}));
  EXPECT_EQ(
      buildFailure(block, deepAndThin, smallBed),
      TemplateError::invalidParameters({ValidationIssue("depth", "Plus profond que large.", Severity::blocking)}));
}

TEST(TemplateDescriptorTests, GeometryFailuresAreWrapped) {
  PrintProfile largeChamfer = PrintProfile::standard();
  largeChamfer.edgeRadius = 5;
  const TemplateError error = buildFailure(descriptor<Block>(), blockValues(20, 10, 5), largeChamfer);
  ASSERT_NE(error.geometryError(), nullptr);
  EXPECT_EQ(*error.geometryError(),
            GeometryError::invalidParameter("height", "doit être strictement positif (reçu 0.0 mm)."));
}

TEST(TemplateDescriptorTests, DrawingDefaultsForAnyValues) {
  const TemplateDescriptor slab = descriptor<Slab>();
  std::vector<ParameterValues> cases = {blockValues(20, 10, 5)};
  for (const auto& [name, values] : undecodableBlockValues()) {
    cases.push_back(values);
  }
  for (const ParameterValues& values : cases) {
    EXPECT_TRUE(slab.dimensions(values, PrintProfile::standard()).empty());
    EXPECT_EQ(slab.sectionPlane(values, PrintProfile::standard()), std::nullopt);
  }
}

TEST(TemplateDescriptorTests, AnImageTemplateIsBoundToItsPicture) {
  const TemplateDescriptor demo = descriptor<Relief>();
  EXPECT_EQ(demo.image(), Relief::demoImage());
  EXPECT_EQ(demo.id(), TemplateID("test.relief"));
  const ParameterValues values = reliefValues(10, 4);
  EXPECT_NEAR(demo.build(values, PrintProfile::standard()).volume().value, 10 * 10 * 5, 1e-9);

  const LuminanceGrid white(3, 2, std::vector<std::uint8_t>(6, 255));
  const std::optional<TemplateDescriptor> rebound = demo.replacingImage(white);
  ASSERT_TRUE(rebound.has_value());
  EXPECT_EQ(rebound->image(), white);
  EXPECT_EQ(rebound->id(), demo.id());
  EXPECT_EQ(rebound->examples(), demo.examples());
  EXPECT_EQ(rebound->exampleTitles(), demo.exampleTitles());
  ASSERT_EQ(rebound->schema().fields.size(), demo.schema().fields.size());
  EXPECT_NEAR(rebound->build(values, PrintProfile::standard()).volume().value, 10 * 10 * 1, 1e-9);

  // The first descriptor keeps its own picture.
  EXPECT_EQ(demo.image(), Relief::demoImage());
  EXPECT_NEAR(demo.build(values, PrintProfile::standard()).volume().value, 10 * 10 * 5, 1e-9);

  // And the rebound one rebinds again.
  const LuminanceGrid grey(1, 1, {51});
  const std::optional<TemplateDescriptor> again = rebound->replacingImage(grey);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->image(), grey);
  EXPECT_NEAR(again->build(values, PrintProfile::standard()).volume().value, 10 * 10 * (1 + 4 * 0.8), 1e-9);
  EXPECT_EQ(rebound->image(), white);
}

TEST(TemplateDescriptorTests, AnImageTemplatesChecksIgnoreThePicture) {
  fakes::reliefBuilds = 0;
  const TemplateDescriptor relief = descriptor<Relief>(LuminanceGrid(1, 1, {255}));
  EXPECT_EQ(relief.validate(reliefValues(90, 100), PrintProfile::standard()),
            (std::vector<ValidationIssue>{ValidationIssue("relief", "Relief plus haut que large.", Severity::warning),
                                          ValidationIssue("side", "Trop grand pour un relief.", Severity::blocking)}));
  EXPECT_EQ(
      buildFailure(relief, reliefValues(90, 10)),
      TemplateError::invalidParameters({ValidationIssue("side", "Trop grand pour un relief.", Severity::blocking)}));
  EXPECT_EQ(fakes::reliefBuilds, 0);
  EXPECT_EQ(relief.shortDescription(ParameterValues()), LocalizedText("Relief"));
}

TEST(TemplateDescriptorTests, CopiesAreSharedSafelyBetweenThreads) {
  const TemplateDescriptor block = descriptor<Block>();
  const TemplateDescriptor relief = descriptor<Relief>();
  std::vector<double> volumes(8, 0);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < volumes.size(); ++i) {
    threads.emplace_back([i, &volumes, block, relief] {
      const TemplateDescriptor& used = i % 2 == 0 ? block : relief;
      const ParameterValues values = i % 2 == 0 ? blockValues(10, 10, 2) : reliefValues(10, 4);
      volumes[i] = used.validate(values, PrintProfile::standard()).empty()
                       ? used.build(values, PrintProfile::standard()).volume().value
                       : -1;
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  for (std::size_t i = 0; i < volumes.size(); ++i) {
    EXPECT_NEAR(volumes[i], i % 2 == 0 ? 200.0 : 500.0, 1e-9) << i;
  }
}

TEST(TemplateDescriptorTests, RepeatedCallsGiveEqualResults) {
  const TemplateDescriptor block = descriptor<Block>();
  for (const ParameterValues& values : {blockValues(10, 20, 0.5), blockValues(20, 10, 5, "legacy")}) {
    EXPECT_EQ(block.validate(values, PrintProfile::standard()), block.validate(values, PrintProfile::standard()));
    EXPECT_EQ(block.shortDescription(values), block.shortDescription(values));
  }
}

}  // namespace templateDescriptorTests
}  // namespace zelto
