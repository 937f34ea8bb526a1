#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QAction>
#include <QSignalSpy>
#include <QTest>

#include "ZeltoApp/Core/TemplateModelGenerator.hpp"
#include "ZeltoApp/Core/UndoManager.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Support/FakeMainThreadScheduler.hpp"
#include "ZeltoApp/Support/FakeModelGenerator.hpp"
#include "ZeltoApp/Workspace/WorkspaceViewModel.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"
#include "ZeltoTemplates/Support/FakeTemplates.hpp"

namespace zelto::workspaceViewModelTests {

using namespace std::chrono_literals;

constexpr auto debounce = 80ms;

ParameterValue mm(double value) { return ParameterValue::length(Millimeters(value)); }

double widthIn(const ParameterValues& values) { return values["width"]->asLength()->value; }

double widthIn(const GenerationRequest& request) { return widthIn(request.design.templateDesign()->values); }

Recipe plateRecipe(double width) {
  return Recipe{"Plaque", {RecipeStep{.operation = RecipeOperation::box, .width = width, .depth = 20, .height = 5}}};
}

// One workspace over the fake generator and clock, with its window's undo manager.
struct Harness {
  MemoryUserDefaults defaults;
  PrintProfileStore store{defaults};
  std::shared_ptr<FakeModelGenerator> generator = std::make_shared<FakeModelGenerator>();
  std::shared_ptr<FakeMainThreadScheduler> clock = std::make_shared<FakeMainThreadScheduler>();
  UndoManager undoManager;
  std::unique_ptr<WorkspaceViewModel> workspace;

  explicit Harness(std::optional<ParameterValues> values = std::nullopt,
                   TemplateDescriptor opened = zelto::descriptor<fakes::Block>()) {
    workspace =
        std::make_unique<WorkspaceViewModel>(std::move(opened), std::move(values), store, generator, debounce, clock);
    workspace->setUndoManager(&undoManager);
  }

  explicit Harness(Recipe recipe) {
    workspace = std::make_unique<WorkspaceViewModel>(std::move(recipe), store, generator, debounce, clock);
    workspace->setUndoManager(&undoManager);
  }

  // Finishes the first generation with a model `width` wide.
  Harness& opened(double width = 20) {
    generator->succeedOldest(FakeModelGenerator::model(width));
    return *this;
  }

  std::size_t calls() const { return generator->requests.size(); }

  // Undoes until nothing is left, then redoes everything back: the number of steps.
  int undoSteps() {
    int steps = 0;
    while (undoManager.canUndo()) {
      undoManager.undo();
      ++steps;
    }
    for (int step = 0; step < steps; ++step) undoManager.redo();
    return steps;
  }
};

TEST(WorkspaceViewModelTests, OpeningCompletesTheValuesAndGeneratesAtOnce) {
  ParameterValues given;
  given.set("unknownKey", mm(3));
  given.set("width", mm(30));
  Harness harness(given);
  const WorkspaceViewModel& workspace = *harness.workspace;

  ParameterValues expected = fakes::blockSchema().defaults();
  expected.set("width", mm(30));
  EXPECT_EQ(workspace.values(), expected);
  EXPECT_FALSE(workspace.values()["unknownKey"]);

  ASSERT_EQ(harness.calls(), 1u) << "no wait before the first model";
  EXPECT_FALSE(harness.generator->requests[0].sectioned);
  EXPECT_EQ(widthIn(harness.generator->requests[0]), 30);
  EXPECT_EQ(harness.generator->requests[0].printProfile, harness.store.active().settings);
  EXPECT_TRUE(workspace.isGenerating());
  EXPECT_FALSE(harness.undoManager.canUndo());

  harness.opened(30);
  EXPECT_FALSE(workspace.isGenerating());
  ASSERT_TRUE(workspace.model());
  EXPECT_EQ(workspace.model()->bounds.max.x.value, 30);
  EXPECT_FALSE(workspace.model()->animated);
}

TEST(WorkspaceViewModelTests, TypingIsOneGenerationAndOneUndoStepThatUndoAndRedoAlternate) {
  Harness harness;
  harness.opened();
  WorkspaceViewModel& workspace = *harness.workspace;

  for (double width : {21, 22, 23, 24, 25}) {
    workspace.setValue(mm(width), "width");
    EXPECT_TRUE(workspace.isGenerating());
    harness.clock->advance(30ms);
  }
  EXPECT_EQ(harness.calls(), 1u) << "still inside the debounce";
  harness.clock->advance(debounce);
  ASSERT_EQ(harness.calls(), 2u);
  EXPECT_EQ(widthIn(harness.generator->requests[1]), 25);
  EXPECT_TRUE(workspace.isGenerating());
  harness.generator->succeedOldest(FakeModelGenerator::model(25));
  EXPECT_FALSE(workspace.isGenerating());

  EXPECT_EQ(harness.undoManager.undoActionName(), QStringLiteral("Modifier « Largeur »"));
  harness.undoManager.undo();
  EXPECT_EQ(widthIn(workspace.values()), 20) << "the values from before the first edit";
  EXPECT_EQ(harness.calls(), 3u) << "an undo regenerates without waiting";
  EXPECT_EQ(widthIn(harness.generator->requests[2]), 20);
  EXPECT_FALSE(harness.undoManager.canUndo());
  ASSERT_TRUE(harness.undoManager.canRedo());
  EXPECT_EQ(harness.undoManager.redoActionName(), QStringLiteral("Modifier « Largeur »"));

  harness.undoManager.redo();
  EXPECT_EQ(widthIn(workspace.values()), 25);
  EXPECT_EQ(harness.calls(), 4u);
  EXPECT_EQ(harness.undoManager.undoActionName(), QStringLiteral("Modifier « Largeur »"));
  EXPECT_FALSE(harness.undoManager.canRedo());
}

TEST(WorkspaceViewModelTests, QuickEditsOfOneFieldJoinOneUndoStep) {
  struct Edit {
    std::string key;
    double value;
    std::chrono::milliseconds after;  // since the edit before
  };
  struct Case {
    const char* name;
    std::vector<Edit> edits;
    int undoSteps;
  };
  std::vector<Edit> steady;
  for (int edit = 0; edit <= 5; ++edit) steady.push_back(Edit{"width", 30.0 + edit, 800ms});
  const Case cases[] = {
      {"one field 1.2 s apart", {{"width", 30, 0ms}, {"width", 31, 1200ms}}, 2},
      {"two fields 30 ms apart", {{"width", 30, 0ms}, {"depth", 15, 30ms}}, 2},
      {"one field every 0.8 s for 4 s", steady, 1},
      {"one field exactly 1 s apart", {{"width", 30, 0ms}, {"width", 31, 1000ms}}, 2},
      {"back to the first field", {{"width", 30, 0ms}, {"depth", 15, 30ms}, {"width", 31, 30ms}}, 3},
  };
  for (const Case& c : cases) {
    Harness harness;
    harness.opened();
    for (const Edit& edit : c.edits) {
      harness.clock->advance(edit.after);
      harness.workspace->setValue(mm(edit.value), edit.key);
    }
    EXPECT_EQ(harness.undoSteps(), c.undoSteps) << c.name;
  }
}

TEST(WorkspaceViewModelTests, SettingTheCurrentValueChangesNothing) {
  Harness harness;
  harness.opened();
  QSignalSpy values(harness.workspace.get(), &WorkspaceViewModel::valuesChanged);
  QSignalSpy generating(harness.workspace.get(), &WorkspaceViewModel::isGeneratingChanged);
  harness.workspace->setValue(mm(20), "width");
  harness.clock->advance(1s);
  EXPECT_EQ(values.count(), 0);
  EXPECT_EQ(generating.count(), 0);
  EXPECT_EQ(harness.calls(), 1u);
  EXPECT_FALSE(harness.undoManager.canUndo());
}

TEST(WorkspaceViewModelTests, ABlockingIssueStopsTheGenerationAndKeepsTheLastModel) {
  Harness harness;
  harness.opened();
  WorkspaceViewModel& workspace = *harness.workspace;
  const QUuid shown = workspace.model()->id;
  workspace.setValue(mm(50), "width");
  workspace.setValue(mm(5), "width");
  workspace.setValue(mm(40), "depth");  // deeper than wide: blocking
  ASSERT_TRUE(workspace.hasBlockingIssues());
  EXPECT_EQ(workspace.issues("depth").size(), 1u);
  EXPECT_FALSE(workspace.isGenerating());
  harness.clock->advance(1s);
  EXPECT_EQ(harness.calls(), 1u) << "the pending wait was called off";
  EXPECT_EQ(workspace.model()->id, shown);
  EXPECT_FALSE(workspace.generationError());
}

TEST(WorkspaceViewModelTests, OnlyEnteringOrLeavingTheSectionViewRegenerates) {
  struct Case {
    ViewMode from;
    ViewMode to;
    std::size_t calls;
    bool sectioned;
  };
  const Case cases[] = {
      {ViewMode::perspective, ViewMode::top, 0, false},
      {ViewMode::top, ViewMode::section, 1, true},
      {ViewMode::section, ViewMode::perspective, 1, false},
      {ViewMode::top, ViewMode::top, 0, false},
  };
  for (const Case& c : cases) {
    Harness harness;
    harness.opened();
    harness.workspace->setViewMode(c.from);
    while (!harness.generator->pending.empty()) harness.generator->succeedOldest(FakeModelGenerator::model(20));
    const std::size_t before = harness.calls();
    harness.workspace->setViewMode(c.to);
    ASSERT_EQ(harness.calls() - before, c.calls) << rawValue(c.from) << " to " << rawValue(c.to);
    if (c.calls > 0) {
      EXPECT_EQ(harness.generator->requests.back().sectioned, c.sectioned);
    }
    EXPECT_EQ(harness.workspace->viewMode(), c.to);
  }
}

TEST(WorkspaceViewModelTests, AssistantEditsHighlightTheirKeysAndSwellTheNextModel) {
  Harness harness;
  harness.opened();
  WorkspaceViewModel& workspace = *harness.workspace;
  ParameterValues proposal;
  proposal.set("width", mm(40));
  proposal.set("depth", mm(30));
  proposal.set("unknownKey", mm(1));

  workspace.applyAssistantValues(proposal, {"width", "depth"});
  ASSERT_EQ(harness.calls(), 2u) << "at once";
  EXPECT_EQ(workspace.values(), fakes::blockSchema().completed(proposal));
  EXPECT_EQ(workspace.highlightedKeys(), (std::set<std::string>{"width", "depth"}));
  harness.generator->succeedOldest(FakeModelGenerator::model(40));
  EXPECT_TRUE(workspace.model()->animated);

  harness.clock->advance(1s);
  ParameterValues second = workspace.values();
  second.set("height", mm(8));
  workspace.applyAssistantValues(second, {"height"});
  ASSERT_EQ(harness.calls(), 3u);
  EXPECT_EQ(workspace.highlightedKeys(), (std::set<std::string>{"height"}));
  harness.clock->advance(2400ms);  // 3.4 s
  EXPECT_EQ(workspace.highlightedKeys(), (std::set<std::string>{"height"}))
      << "the first edit's clearing was called off";
  harness.clock->advance(100ms);  // 3.5 s
  EXPECT_TRUE(workspace.highlightedKeys().empty());

  harness.generator->succeedOldest(FakeModelGenerator::model(40));
  EXPECT_TRUE(workspace.model()->animated);
  workspace.setValue(mm(41), "width");
  harness.clock->advance(debounce);
  harness.generator->succeedOldest(FakeModelGenerator::model(41));
  EXPECT_FALSE(workspace.model()->animated) << "only the model after an assistant edit swells";

  EXPECT_EQ(harness.undoSteps(), 3);
  EXPECT_EQ(harness.undoManager.undoActionName(), QStringLiteral("Modifier « Largeur »"));
  harness.undoManager.undo();
  EXPECT_EQ(harness.undoManager.undoActionName(), QStringLiteral("Modification par l’assistant"));
  harness.undoManager.undo();
  EXPECT_EQ(harness.undoManager.undoActionName(), QStringLiteral("Modification par l’assistant"));
}

TEST(WorkspaceViewModelTests, TheFirstAssistantHighlightsClearAfterTheirTime) {
  Harness harness;
  harness.opened();
  harness.workspace->applyAssistantValues(harness.workspace->values(), {"width"});
  harness.clock->advance(2499ms);
  EXPECT_EQ(harness.workspace->highlightedKeys(), (std::set<std::string>{"width"}));
  harness.clock->advance(1ms);
  EXPECT_TRUE(harness.workspace->highlightedKeys().empty());
}

TEST(WorkspaceViewModelTests, EditsThatDoNotApplyToThePartChangeNothing) {
  Harness recipePart(plateRecipe(40));
  recipePart.opened();
  ParameterValues values;
  values.set("width", mm(30));
  QSignalSpy recipeValues(recipePart.workspace.get(), &WorkspaceViewModel::valuesChanged);
  recipePart.workspace->applyAssistantValues(values, {"width"});
  EXPECT_EQ(recipeValues.count(), 0);
  EXPECT_TRUE(recipePart.workspace->highlightedKeys().empty());
  EXPECT_EQ(recipePart.calls(), 1u);
  EXPECT_FALSE(recipePart.undoManager.canUndo());

  Harness plainTemplate;
  plainTemplate.opened();
  QSignalSpy templates(plainTemplate.workspace.get(), &WorkspaceViewModel::templateChanged);
  plainTemplate.workspace->applyImage(LuminanceGrid(2, 2, {0, 0, 255, 255}));
  EXPECT_EQ(templates.count(), 0);
  EXPECT_EQ(plainTemplate.calls(), 1u);
  EXPECT_FALSE(plainTemplate.undoManager.canUndo());
}

TEST(WorkspaceViewModelTests, ANewPictureRebindsAnImageTemplateAndRegenerates) {
  Harness harness(std::nullopt, descriptor<fakes::Relief>());
  harness.opened();
  const ParameterValues before = harness.workspace->values();
  const LuminanceGrid picture(2, 2, {0, 0, 255, 255});
  harness.workspace->applyImage(picture);
  ASSERT_TRUE(harness.workspace->templateDescriptor()->image());
  EXPECT_EQ(*harness.workspace->templateDescriptor()->image(), picture);
  EXPECT_EQ(harness.workspace->values(), before);
  EXPECT_EQ(harness.calls(), 2u);
  EXPECT_FALSE(harness.undoManager.canUndo());
}

TEST(WorkspaceViewModelTests, FailuresKeepTheLastGoodModel) {
  Harness harness;
  harness.opened();
  WorkspaceViewModel& workspace = *harness.workspace;
  const QUuid good = workspace.model()->id;

  workspace.setValue(mm(30), "width");
  harness.clock->advance(debounce);
  harness.generator->failOldest(GenerationError::geometry("Le solide est vide."));
  EXPECT_EQ(workspace.model()->id, good);
  EXPECT_EQ(workspace.generationError(), "Le solide est vide.");
  EXPECT_FALSE(workspace.isGenerating());

  workspace.setValue(mm(31), "width");
  harness.clock->advance(debounce);
  const ValidationIssue returned("width", "Trop large pour ce gabarit.", ValidationIssue::Severity::warning);
  harness.generator->failOldest(GenerationError::invalidParameters({returned}));
  ASSERT_EQ(workspace.issues().size(), 1u);
  EXPECT_EQ(workspace.issues()[0], returned);
  EXPECT_EQ(workspace.generationError(), "Le solide est vide.") << "invalid parameters leave the message";
  EXPECT_EQ(workspace.model()->id, good);

  workspace.setValue(mm(32), "width");
  harness.clock->advance(debounce);
  harness.generator->succeedOldest(FakeModelGenerator::model(32));
  EXPECT_NE(workspace.model()->id, good);
  EXPECT_FALSE(workspace.generationError());
}

TEST(WorkspaceViewModelTests, ARecipeFailureKeepsTheErrorAndNamesItsCase) {
  Harness harness(plateRecipe(40));
  harness.opened();
  const QUuid good = harness.workspace->model()->id;
  harness.workspace->applyAssistantRecipe(plateRecipe(-1));
  ASSERT_EQ(harness.calls(), 2u);
  harness.generator->failOldest(GenerationError::recipe(RecipeError::outOfRange(2, "width")));
  EXPECT_EQ(harness.workspace->recipeError(), RecipeError::outOfRange(2, "width"));
  EXPECT_EQ(harness.workspace->generationError(), "outOfRange(step: 2, field: width)");
  EXPECT_EQ(harness.workspace->model()->id, good);

  harness.undoManager.undo();
  EXPECT_EQ(harness.workspace->recipe(), plateRecipe(40));
  harness.generator->succeedOldest(FakeModelGenerator::model(40));
  EXPECT_FALSE(harness.workspace->recipeError());
  EXPECT_FALSE(harness.workspace->generationError());
}

TEST(WorkspaceViewModelTests, AResultThatArrivesAfterTheWorkspaceIsGoneIsDropped) {
  Harness harness;
  ASSERT_EQ(harness.generator->pending.size(), 1u);
  harness.workspace.reset();
  harness.generator->succeedOldest(FakeModelGenerator::model(20));
  harness.clock->advance(1s);
  EXPECT_EQ(harness.calls(), 1u);
  EXPECT_FALSE(harness.undoManager.canUndo());
}

TEST(WorkspaceViewModelTests, ClosingTheWorkspaceTakesItsStepsOffTheEditMenu) {
  Harness harness;
  harness.opened();
  QObject editMenu;
  QAction* undo = harness.undoManager.createUndoAction(&editMenu);
  harness.workspace->setValue(mm(30), "width");
  ASSERT_TRUE(undo->isEnabled());
  harness.workspace.reset();
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_EQ(undo->text(), QStringLiteral("Annuler"));
}

TEST(WorkspaceViewModelTests, WritingThePrintProfileUpdatesTheActiveProfileOnlyWhenItDiffers) {
  Harness harness;
  harness.opened();
  QSignalSpy profiles(&harness.store, &PrintProfileStore::profilesChanged);
  harness.workspace->setPrintProfile(harness.store.active().settings);
  harness.clock->advance(1s);
  EXPECT_EQ(profiles.count(), 0);
  EXPECT_EQ(harness.calls(), 1u);

  PrintProfile other = harness.store.active().settings;
  other.material = Material::petg;
  harness.workspace->setPrintProfile(other);
  EXPECT_EQ(profiles.count(), 1);
  EXPECT_EQ(harness.store.active().settings, other);
  EXPECT_EQ(harness.workspace->printProfile(), other);
  EXPECT_EQ(harness.calls(), 1u) << "debounced";
  harness.clock->advance(debounce);
  ASSERT_EQ(harness.calls(), 2u);
  EXPECT_EQ(harness.generator->requests[1].printProfile, other);
}

TEST(WorkspaceViewModelTests, WithoutAnUndoManagerEditsStillApply) {
  Harness harness;
  harness.opened();
  harness.workspace->setUndoManager(nullptr);
  harness.workspace->setValue(mm(33), "width");
  harness.workspace->applyAssistantValues(harness.workspace->values(), {"depth"});
  EXPECT_EQ(widthIn(harness.workspace->values()), 33);
  EXPECT_EQ(harness.calls(), 2u);
  EXPECT_FALSE(harness.undoManager.canUndo());
  EXPECT_FALSE(harness.workspace->lastUndoable());
}

TEST(WorkspaceViewModelTests, AnUnknownKeyIsStoredAndNamesItsOwnStep) {
  Harness harness;
  harness.opened();
  harness.workspace->setValue(mm(3), "bevel");
  EXPECT_EQ(harness.workspace->values()["bevel"], mm(3));
  EXPECT_EQ(harness.undoManager.undoActionName(), QStringLiteral("Modifier « bevel »"));
}

TEST(WorkspaceViewModelTests, DerivedValues) {
  const auto registered = [](const char* id) { return *TemplateRegistry::descriptor(TemplateID(id)); };
  {
    Harness baseplate(std::nullopt, registered("gridfinity.baseplate"));
    EXPECT_EQ(baseplate.workspace->gridPitch(), Millimeters(42));
    Harness box(std::nullopt, registered("shape.box"));
    EXPECT_EQ(box.workspace->gridPitch(), Millimeters(10));
    Harness recipe(plateRecipe(40));
    EXPECT_EQ(recipe.workspace->gridPitch(), Millimeters(10));
    EXPECT_EQ(recipe.workspace->title().key(), "Plaque");
    EXPECT_EQ(recipe.workspace->design()->kind(), Design::Kind::Recipe);
  }

  Harness harness;
  harness.opened();
  WorkspaceViewModel& workspace = *harness.workspace;
  EXPECT_EQ(workspace.title(), fakes::Block::shortDescription(fakes::BlockParameters{}));
  EXPECT_EQ(workspace.design()->kind(), Design::Kind::Template);
  const ValidationIssue onWidth("width", "Trop large.", ValidationIssue::Severity::warning);
  const ValidationIssue whole(std::nullopt, "Trop lourd.", ValidationIssue::Severity::warning);
  const ValidationIssue stray("bevel", "Inconnu.", ValidationIssue::Severity::warning);
  workspace.setValue(mm(30), "width");
  harness.clock->advance(debounce);
  harness.generator->failOldest(GenerationError::invalidParameters({onWidth, whole, stray}));
  EXPECT_EQ(workspace.issues("width"), std::vector<ValidationIssue>{onWidth});
  EXPECT_EQ(workspace.generalIssues(), (std::vector<ValidationIssue>{whole, stray}));
  EXPECT_FALSE(workspace.hasBlockingIssues());

  workspace.setOrientationRequest(OrientationRequest::following(workspace.orientationRequest(), ViewDirection::top));
  QSignalSpy requests(&workspace, &WorkspaceViewModel::orientationRequestChanged);
  workspace.setOrientationRequest(OrientationRequest::following(workspace.orientationRequest(), ViewDirection::top));
  EXPECT_EQ(requests.count(), 1) << "the same direction asked again is a change";
  EXPECT_EQ(workspace.orientationRequest(), (OrientationRequest{ViewDirection::top, 2}));
}

TEST(WorkspaceViewModelTests, IssueListsChangeOnlyWhenTheyDifferWithTheirValues) {
  Harness harness;
  harness.opened();
  WorkspaceViewModel& workspace = *harness.workspace;
  workspace.setValue(mm(0.6), "height");  // thinner than two nozzle lines: a warning
  ASSERT_EQ(workspace.issues().size(), 1u);
  const ValidationIssue thin = workspace.issues()[0];
  ASSERT_EQ(thin.severity, ValidationIssue::Severity::warning);

  QSignalSpy issues(&workspace, &WorkspaceViewModel::issuesChanged);
  workspace.setValue(mm(21), "width");
  EXPECT_EQ(issues.count(), 0) << "the same list again";

  harness.clock->advance(debounce);
  ASSERT_EQ(harness.calls(), 2u);
  ValidationIssue withBound(thin.field, LocalizedText(thin.message.key(), {"0,8"}), thin.severity);
  ASSERT_EQ(withBound, thin) << "issues alone compare without their values";
  harness.generator->failOldest(GenerationError::invalidParameters({withBound}));
  EXPECT_EQ(issues.count(), 1) << "a value inside the message changed";
  EXPECT_EQ(workspace.issues()[0].message.arguments(), std::vector<std::string>{"0,8"});
}

// The window applies a result that came back while it was busy before the 3D view's first frame;
// the notice delivered later changes nothing, and only the newest run's result is ever applied.
TEST(WorkspaceViewModelTests, AFinishedGenerationIsAppliedOnRequestOnceAndOnlyWhenNewest) {
  Harness harness;
  WorkspaceViewModel& workspace = *harness.workspace;
  QSignalSpy models(&workspace, &WorkspaceViewModel::modelChanged);
  workspace.applyFinishedGeneration();
  EXPECT_TRUE(workspace.isGenerating()) << "a running generation is left to run";
  EXPECT_FALSE(workspace.model());

  harness.generator->finishOldest(FakeModelGenerator::model(25));
  EXPECT_FALSE(workspace.model()) << "the result waits among the posted events";
  workspace.applyFinishedGeneration();
  ASSERT_TRUE(workspace.model());
  EXPECT_EQ(workspace.model()->bounds.max.x.value, 25);
  EXPECT_FALSE(workspace.isGenerating());
  FakeModelGenerator::deliver();
  workspace.applyFinishedGeneration();
  EXPECT_EQ(models.count(), 1) << "applied once";

  for (double width : {31, 32}) {
    workspace.setValue(mm(width), "width");
    harness.clock->advance(debounce + 20ms);
  }
  ASSERT_EQ(harness.generator->pending.size(), 2u);
  harness.generator->finishOldest(FakeModelGenerator::model(31));  // superseded
  workspace.applyFinishedGeneration();
  EXPECT_EQ(workspace.model()->bounds.max.x.value, 25) << "the newest run still runs";
  FakeModelGenerator::deliver();
  EXPECT_EQ(workspace.model()->bounds.max.x.value, 25);
  harness.generator->finishOldest(FakeModelGenerator::model(32));
  workspace.applyFinishedGeneration();
  EXPECT_EQ(workspace.model()->bounds.max.x.value, 32);
  EXPECT_FALSE(workspace.isGenerating());
  FakeModelGenerator::deliver();
  EXPECT_EQ(models.count(), 2);
}

TEST(WorkspaceViewModelTests, AtMostTwoRunsAreAliveAndOnlyTheNewestResultIsApplied) {
  Harness harness;
  harness.opened();
  WorkspaceViewModel& workspace = *harness.workspace;
  std::size_t mostAlive = 0;
  for (double width : {31, 32, 33, 34, 35}) {
    workspace.setValue(mm(width), "width");
    harness.clock->advance(debounce + 20ms);  // each edit outlives the debounce
    mostAlive = std::max(mostAlive, harness.generator->pending.size());
  }
  EXPECT_EQ(mostAlive, 2u);
  ASSERT_EQ(harness.calls(), 3u) << "the opening run and two edits; the later edits wait";

  harness.generator->succeedOldest(FakeModelGenerator::model(31));  // superseded
  ASSERT_EQ(harness.calls(), 4u) << "a slot is free: the newest waiting request starts";
  EXPECT_EQ(widthIn(harness.generator->requests.back()), 35);
  EXPECT_LE(harness.generator->pending.size(), 2u);
  EXPECT_EQ(workspace.model()->bounds.max.x.value, 20) << "a superseded result is dropped";
  EXPECT_TRUE(workspace.isGenerating());

  harness.generator->succeedOldest(FakeModelGenerator::model(32));  // superseded
  EXPECT_EQ(workspace.model()->bounds.max.x.value, 20);
  harness.generator->succeedOldest(FakeModelGenerator::model(35));
  EXPECT_EQ(workspace.model()->bounds.max.x.value, 35);
  EXPECT_FALSE(workspace.isGenerating());
  EXPECT_EQ(harness.calls(), 4u);
}

// The application's generator, counting its calls.
class CountingGenerator final : public ModelGenerating {
 public:
  QFuture<GeneratedModel> generate(const GenerationRequest& request) const override {
    ++calls;
    return generator.generate(request);
  }

  mutable std::atomic<int> calls = 0;
  TemplateModelGenerator generator;
};

TEST(WorkspaceViewModelTests, TypingWidthsIntoABoxRebuildsItOnceAndUndoGoesBackToItsFirstModel) {
  QSettingsUserDefaults defaults;
  PrintProfileStore store(defaults);
  auto generator = std::make_shared<CountingGenerator>();
  UndoManager undoManager;
  QObject editMenu;
  QAction* undo = undoManager.createUndoAction(&editMenu);
  const TemplateDescriptor box = *TemplateRegistry::descriptor(TemplateID("shape.box"));
  WorkspaceViewModel workspace(box, std::nullopt, store, generator, debounce);
  workspace.setUndoManager(&undoManager);
  const auto width = [&] { return workspace.model()->bounds.size().x.value; };
  const double opening = widthIn(box.schema().defaults());

  QSignalSpy models(&workspace, &WorkspaceViewModel::modelChanged);
  ASSERT_TRUE(models.wait(60000));
  EXPECT_NEAR(width(), opening, 1e-6) << "a box is as wide as its width";
  ASSERT_EQ(generator->calls, 1);

  for (double typed : {5.0, 55.0, 555.0 / 10}) {
    workspace.setValue(mm(typed), "width");
    QTest::qWait(30);
  }
  ASSERT_TRUE(models.wait(60000));
  EXPECT_EQ(generator->calls, 2) << "the three widths make one generation";
  EXPECT_NEAR(width(), 55.5, 1e-6);
  EXPECT_FALSE(workspace.isGenerating());
  EXPECT_EQ(undo->text(), QStringLiteral("Annuler Modifier « Largeur »"));

  undo->trigger();
  EXPECT_EQ(widthIn(workspace.values()), opening);
  ASSERT_TRUE(models.wait(60000));
  EXPECT_NEAR(width(), opening, 1e-6);
  EXPECT_EQ(generator->calls, 3);
}

}  // namespace zelto::workspaceViewModelTests
