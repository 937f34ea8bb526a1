#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <set>

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include "ZeltoApp/Core/TemplateModelGenerator.hpp"
#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"
#include "ZeltoTemplates/Support/FakeTemplates.hpp"

namespace zelto::templateModelGeneratorTests {

GeneratedModel generated(const GenerationRequest& request) {
  QFuture<GeneratedModel> future = TemplateModelGenerator().generate(request);
  future.waitForFinished();
  return future.result();
}

// The failure of a generation that must fail; a model is a test failure.
std::optional<GenerationError> failure(const GenerationRequest& request) {
  try {
    generated(request);
  } catch (const GenerationError& error) {
    return error;
  } catch (...) {
    ADD_FAILURE() << "an error other than GenerationError left the generator";
    return std::nullopt;
  }
  ADD_FAILURE() << "the generation succeeded";
  return std::nullopt;
}

Design defaults(const char* templateID) {
  const std::optional<TemplateDescriptor> descriptor = TemplateRegistry::descriptor(TemplateID(templateID));
  if (!descriptor) throw std::runtime_error("missing template");
  return Design::makeTemplate(*descriptor, descriptor->schema().completed(ParameterValues{}));
}

// A plate with a post and a hole: box, cylinder joined onto it, a hole through the plate.
Recipe threeStepRecipe(double y) {
  return Recipe{"Plaque",
                {RecipeStep{.operation = RecipeOperation::box, .width = 40, .depth = 20, .height = 5},
                 RecipeStep{.operation = RecipeOperation::hole, .inputs = {0}, .radius = 3, .x = 10},
                 RecipeStep{.operation = RecipeOperation::translate, .inputs = {1}, .y = y}}};
}

GenerationRequest request(Design design, bool sectioned, PrintProfile profile = PrintProfile::standard()) {
  return GenerationRequest{std::move(design), std::move(profile), sectioned};
}

void expectSameWholePart(const GeneratedModel& a, const GeneratedModel& b) {
  EXPECT_EQ(*a.mesh, *b.mesh);
  EXPECT_EQ(a.bounds, b.bounds);
  EXPECT_EQ(a.volume, b.volume);
  EXPECT_EQ(a.triangleCount, b.triangleCount);
  EXPECT_EQ(a.isManifold, b.isManifold);
  EXPECT_EQ(a.report, b.report);
}

// The smallest model y of the render mesh (scene -z is model y).
float lowestRenderY(const RenderMesh& render) {
  float lowest = std::numeric_limits<float>::infinity();
  for (const auto& position : render.positions) lowest = std::min(lowest, -1000 * position[2]);
  return lowest;
}

TEST(TemplateModelGeneratorTests, TheSectionViewChangesOnlyWhatIsDrawn) {
  const GeneratedModel whole = generated(request(defaults("shape.box"), false));
  const GeneratedModel cut = generated(request(defaults("shape.box"), true));
  expectSameWholePart(whole, cut);

  ASSERT_LT(whole.bounds.min.y.value, 0) << "the box stands centred on the origin";
  ASSERT_GT(whole.bounds.max.y.value, 0);
  EXPECT_TRUE(whole.isManifold);
  EXPECT_EQ(whole.triangleCount, whole.mesh->triangles.size());
  const auto size = whole.bounds.size();
  EXPECT_NEAR(whole.volume.value, size.x.value * size.y.value * size.z.value, 1e-6 * whole.volume.value)
      << "a box fills its bounds";
  EXPECT_EQ(*whole.render, RenderMesh(*whole.mesh));

  // Only the half at y >= 0 is drawn, with its cut face in the plane y = 0.
  ASSERT_FALSE(cut.render->isEmpty());
  EXPECT_NE(*cut.render, *whole.render);
  EXPECT_NEAR(lowestRenderY(*cut.render), 0.0f, 1e-4f);
  float highest = -std::numeric_limits<float>::infinity();
  for (const auto& position : cut.render->positions) highest = std::max(highest, -1000 * position[2]);
  EXPECT_NEAR(highest, whole.bounds.max.y.value, 1e-3);
  std::size_t onCutPlane = 0;
  for (const auto& position : cut.render->positions) onCutPlane += std::abs(position[2]) < 1e-7f ? 1 : 0;
  EXPECT_GE(onCutPlane, 3u);
}

TEST(TemplateModelGeneratorTests, ARecipeIgnoresTheProfileButItsReportFollowsIt) {
  PrintProfile smallBed = PrintProfile::standard();
  smallBed.bedWidth = 30;
  smallBed.bedDepth = 30;
  const GeneratedModel standard = generated(request(Design::makeRecipe(threeStepRecipe(0)), false));
  const GeneratedModel small = generated(request(Design::makeRecipe(threeStepRecipe(0)), false, smallBed));
  EXPECT_EQ(*standard.mesh, *small.mesh);
  EXPECT_EQ(standard.bounds, small.bounds);
  EXPECT_NEAR(standard.volume.value, 40 * 20 * 5 - 3.14159 * 9 * 5, 2.0) << "the hole's polygon is a little smaller";

  const auto exceedsBed = [](const PrintReport& report) {
    return std::any_of(report.findings.begin(), report.findings.end(),
                       [](const PrintFinding& finding) { return finding.kind == PrintFinding::Kind::exceedsBed; });
  };
  EXPECT_FALSE(exceedsBed(standard.report));
  EXPECT_TRUE(exceedsBed(small.report));
}

TEST(TemplateModelGeneratorTests, APartBehindTheCutPlaneIsDrawnEmptyInTheSectionView) {
  const struct {
    const char* name;
    double y;  // where the recipe's part is moved; it is 20 mm deep
  } cases[] = {
      {"wholly at y <= -1 mm", -11},
      {"between -1 mm and 0", -10.5},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const GeneratedModel whole = generated(request(Design::makeRecipe(threeStepRecipe(row.y)), false));
    const GeneratedModel cut = generated(request(Design::makeRecipe(threeStepRecipe(row.y)), true));
    EXPECT_LT(whole.bounds.max.y.value, 0);
    EXPECT_TRUE(cut.render->isEmpty());
    EXPECT_FALSE(whole.render->isEmpty());
    expectSameWholePart(whole, cut);
  }
}

TEST(TemplateModelGeneratorTests, AnEmptySolidHasItsBoundsAtTheOrigin) {
  std::atomic<int> builds = 0;
  const auto descriptor = TemplateDescriptor::make<fakes::Block>(
      std::nullopt, nullptr, [&builds](const fakes::BlockParameters&, const PrintProfile&) {
        ++builds;
        return Solid::empty();
      });
  for (const bool sectioned : {false, true}) {
    const GeneratedModel model =
        generated(request(Design::makeTemplate(descriptor, descriptor.schema().completed({})), sectioned));
    EXPECT_EQ(model.bounds, (BoundingBox{Vector3D::zero, Vector3D::zero}));
    EXPECT_EQ(model.triangleCount, 0u);
    EXPECT_TRUE(model.render->isEmpty());
  }
  EXPECT_EQ(builds, 2);
}

TEST(TemplateModelGeneratorTests, EveryModelIsNewAndStill) {
  std::set<QUuid> ids;
  const Design designs[] = {defaults("shape.box"), defaults("gridfinity.bin"), Design::makeRecipe(threeStepRecipe(0))};
  for (const Design& design : designs) {
    for (const bool sectioned : {false, true}) {
      const GeneratedModel model = generated(request(design, sectioned));
      EXPECT_FALSE(model.animated);
      EXPECT_FALSE(model.id.isNull());
      EXPECT_TRUE(ids.insert(model.id).second);
      EXPECT_TRUE(model.isManifold);
      EXPECT_GT(model.volume.value, 0);
    }
  }
}

// Concurrent calls on one generator share nothing: each gets its own complete model.
TEST(TemplateModelGeneratorTests, OneGeneratorServesConcurrentCalls) {
  const TemplateModelGenerator generator;
  std::vector<QFuture<GeneratedModel>> futures;
  for (int i = 0; i < 4; ++i) futures.push_back(generator.generate(request(defaults("shape.box"), i % 2 == 1)));
  std::optional<Mesh> first;
  for (auto& future : futures) {
    future.waitForFinished();
    const GeneratedModel model = future.result();
    if (!first) first = *model.mesh;
    EXPECT_EQ(*model.mesh, *first);
  }
}

// The work runs on the pool; a caller continues on its own thread with its own context.
TEST(TemplateModelGeneratorTests, TheCallerContinuesOnItsOwnThread) {
  std::atomic<QThread*> buildThread = nullptr;
  const auto descriptor = TemplateDescriptor::make<fakes::Block>(
      std::nullopt, nullptr, [&buildThread](const fakes::BlockParameters&, const PrintProfile&) {
        buildThread = QThread::currentThread();
        return Solid::box(10, 10, 10);
      });
  QObject context;
  QThread* continuationThread = nullptr;
  bool done = false;
  auto future = TemplateModelGenerator()
                    .generate(request(Design::makeTemplate(descriptor, descriptor.schema().completed({})), false))
                    .then(&context, [&](const GeneratedModel& model) {
                      continuationThread = QThread::currentThread();
                      done = model.triangleCount > 0;
                    });
  EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 60'000));
  EXPECT_EQ(continuationThread, QCoreApplication::instance()->thread());
  EXPECT_NE(buildThread.load(), nullptr);
  EXPECT_NE(buildThread.load(), QCoreApplication::instance()->thread());
}

TEST(TemplateModelGeneratorTests, FailuresBecomeGenerationErrors) {
  std::atomic<int> builds = 0;
  using Builder = std::function<Solid()>;
  const auto descriptorThat = [&builds](Builder builder) {
    return TemplateDescriptor::make<fakes::Block>(
        std::nullopt, nullptr, [&builds, builder](const fakes::BlockParameters&, const PrintProfile&) {
          ++builds;
          return builder();
        });
  };
  const GeometryError tooThin = GeometryError::invalidParameter("height", "La valeur doit être positive.");
  const RecipeError badInput = RecipeError::outOfRange(0, "width");

  const auto refused = descriptorThat([] { return Solid::box(1, 1, 1); });
  ParameterValues tooWide = refused.schema().completed({});
  tooWide.set("width", ParameterValue::length(500));
  const std::vector<ValidationIssue> schemaIssues = refused.schema().validate(tooWide);
  ASSERT_FALSE(schemaIssues.empty());

  Recipe outOfRange = threeStepRecipe(0);
  outOfRange.steps[0].width = -4;

  const struct {
    const char* name;
    Design design;
    int expectedBuilds;
    std::function<void(const GenerationError&)> check;
  } cases[] = {
      {"values refused by the schema", Design::makeTemplate(refused, tooWide), 0,
       [&](const GenerationError& error) {
         ASSERT_NE(error.invalidParametersIssues(), nullptr);
         EXPECT_EQ(*error.invalidParametersIssues(), schemaIssues);
       }},
      {"the template's geometry failed",
       Design::makeTemplate(descriptorThat([&]() -> Solid { throw TemplateError::geometry(tooThin); }),
                            refused.schema().completed({})),
       1,
       [&](const GenerationError& error) {
         ASSERT_NE(error.geometryText(), nullptr);
         EXPECT_EQ(*error.geometryText(), tooThin.description());
       }},
      {"malformed stored values",
       Design::makeTemplate(
           descriptorThat([]() -> Solid { throw TemplateError::malformedValues("Valeurs illisibles."); }),
           refused.schema().completed({})),
       1,
       [](const GenerationError& error) {
         ASSERT_NE(error.geometryText(), nullptr);
         EXPECT_EQ(*error.geometryText(), "Valeurs illisibles.");
       }},
      {"a recipe refused", Design::makeRecipe(outOfRange), 0,
       [&](const GenerationError& error) {
         ASSERT_NE(error.recipeError(), nullptr);
         EXPECT_EQ(*error.recipeError(), badInput);
       }},
      {"the kernel failed outside the template",
       Design::makeTemplate(descriptorThat([]() -> Solid { throw GeometryError::engineException(); }),
                            refused.schema().completed({})),
       1,
       [](const GenerationError& error) {
         ASSERT_NE(error.geometryText(), nullptr);
         EXPECT_EQ(*error.geometryText(), GeometryError::engineException().description());
       }},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    builds = 0;
    const std::optional<GenerationError> error = failure(request(row.design, false));
    ASSERT_TRUE(error.has_value());
    row.check(*error);
    EXPECT_EQ(builds, row.expectedBuilds);
  }
}

}  // namespace zelto::templateModelGeneratorTests
