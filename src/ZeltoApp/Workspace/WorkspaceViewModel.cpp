#include "ZeltoApp/Workspace/WorkspaceViewModel.hpp"

#include <QFutureWatcher>

#include <algorithm>
#include <exception>
#include <utility>
#include <variant>

#include "ZeltoApp/Core/GenerationError.hpp"
#include "ZeltoApp/Core/LatencyTrace.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Workspace/RecipeErrorText.hpp"

namespace zelto {

namespace workspaceViewModelDetail {

// Issue lists compare with the values written into their messages too: a bound that changes
// inside a message must still reach the inspector.
bool sameIssues(const std::vector<ValidationIssue>& a, const std::vector<ValidationIssue>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ValidationIssue& x, const ValidationIssue& y) {
    return x.field == y.field && x.severity == y.severity && x.message.key() == y.message.key() &&
           x.message.arguments() == y.message.arguments();
  });
}

LocalizedText appLocalized(std::string key, std::vector<std::string> arguments = {}) {
  return LocalizedText::inDomain("ZeltoApp", std::move(key), std::move(arguments));
}

}  // namespace workspaceViewModelDetail

WorkspaceViewModel::WorkspaceViewModel(TemplateDescriptor descriptor, std::optional<ParameterValues> values,
                                       PrintProfileStore& store, std::shared_ptr<const ModelGenerating> generator,
                                       Duration debounce, std::shared_ptr<MainThreadScheduler> scheduler,
                                       QObject* parent)
    : WorkspaceViewModel(std::optional<TemplateDescriptor>(descriptor),
                         descriptor.schema().completed(values.value_or(ParameterValues{})), std::nullopt, store,
                         std::move(generator), debounce, std::move(scheduler), parent) {
  regenerate(Duration::zero(), false);
}

WorkspaceViewModel::WorkspaceViewModel(Recipe recipe, PrintProfileStore& store,
                                       std::shared_ptr<const ModelGenerating> generator, Duration debounce,
                                       std::shared_ptr<MainThreadScheduler> scheduler, QObject* parent)
    : WorkspaceViewModel(std::nullopt, ParameterValues{}, std::optional<Recipe>(std::move(recipe)), store,
                         std::move(generator), debounce, std::move(scheduler), parent) {
  regenerate(Duration::zero(), false);
}

WorkspaceViewModel::WorkspaceViewModel(std::optional<TemplateDescriptor> descriptor, ParameterValues values,
                                       std::optional<Recipe> recipe, PrintProfileStore& store,
                                       std::shared_ptr<const ModelGenerating> generator, Duration debounce,
                                       std::shared_ptr<MainThreadScheduler> scheduler, QObject* parent)
    : QObject(parent),
      template_(std::move(descriptor)),
      values_(std::move(values)),
      recipe_(std::move(recipe)),
      profileStore_(store),
      generator_(std::move(generator)),
      debounce_(debounce),
      scheduler_(scheduler ? std::move(scheduler) : std::make_shared<TimerMainThreadScheduler>()) {}

WorkspaceViewModel::~WorkspaceViewModel() {
  // Runs still inside the generator finish on their own; their watchers go with this object.
  generationWait_.cancel();
  highlightTask_.cancel();
  // The Edit menu must not go on offering steps of a part that is no longer open.
  if (undoManager_) undoManager_->removeAllActions(this);
}

// MARK: generation

void WorkspaceViewModel::regenerate(Duration delay, bool debounced) {
  generationWait_.cancel();
  waitingRun_.reset();
  ++serial_;

  setIssues(template_ ? template_->validate(values_, printProfile()) : std::vector<ValidationIssue>{});
  std::optional<Design> toBuild = design();
  if (hasBlockingIssues() || !toBuild) {
    setIsGenerating(false);
    return;
  }
  setIsGenerating(true);
  Run run{GenerationRequest{std::move(*toBuild), printProfile(), viewMode_ == ViewMode::section}, serial_};
  const Duration wait = debounced ? debounce_ : delay;
  if (wait <= Duration::zero()) {
    startRun(std::move(run));
    return;
  }
  QPointer<WorkspaceViewModel> self(this);
  generationWait_ = scheduler_->after(wait, [self, run] {
    if (self && run.serial == self->serial_) self->startRun(run);
  });
}

void WorkspaceViewModel::startRun(Run run) {
  // The kernel cannot be stopped: beyond the bound the newest request waits for a run to end.
  if (runsAlive_ >= maximumRunsAlive) {
    waitingRun_ = std::move(run);
    return;
  }
  ++runsAlive_;
  latencyTrace::mark("generation-start", QString::number(run.serial));
  auto* watcher = new QFutureWatcher<GeneratedModel>(this);
  const std::uint64_t serial = run.serial;
  connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, serial] {
    if (newestWatcher_ == watcher) newestWatcher_ = nullptr;
    watcher->deleteLater();
    finishRun(watcher->future(), serial);
  });
  newestWatcher_ = watcher;
  newestWatcherSerial_ = serial;
  watcher->setFuture(generator_->generate(run.request));
}

void WorkspaceViewModel::applyFinishedGeneration() {
  QFutureWatcher<GeneratedModel>* watcher = newestWatcher_;
  if (watcher == nullptr || !watcher->future().isFinished()) return;
  newestWatcher_ = nullptr;
  // Its queued notice finds nothing left to do.
  disconnect(watcher, &QFutureWatcherBase::finished, this, nullptr);
  watcher->deleteLater();
  finishRun(watcher->future(), newestWatcherSerial_);
}

void WorkspaceViewModel::finishRun(const QFuture<GeneratedModel>& future, std::uint64_t serial) {
  --runsAlive_;
  if (serial == serial_) applyResult(future);
  if (waitingRun_ && runsAlive_ < maximumRunsAlive) {
    Run next = std::move(*waitingRun_);
    waitingRun_.reset();
    if (next.serial == serial_) startRun(std::move(next));
  }
}

void WorkspaceViewModel::applyResult(const QFuture<GeneratedModel>& future) {
  QFuture<GeneratedModel> finished = future;
  try {
    finished.waitForFinished();  // rethrows the generator's failure
    if (finished.resultCount() == 0) throw GenerationError::geometry("La génération n’a rendu aucun modèle.");
    GeneratedModel model = finished.result();
    model.animated = animatesNextModel_;
    setAnimatesNextModel(false);
    latencyTrace::mark("generation-end", model.id.toString(QUuid::WithoutBraces));
    setModel(std::move(model));
    setGenerationError(std::nullopt);
    setRecipeError(std::nullopt);
  } catch (const GenerationError& error) {
    if (const auto* issues = error.invalidParametersIssues()) {
      setIssues(*issues);
    } else if (const auto* text = error.geometryText()) {
      setGenerationError(*text);
    } else if (const auto* recipeError = error.recipeError()) {
      setRecipeError(*recipeError);
      setGenerationError(recipeErrorText(*recipeError, RecipeErrorForm::plain));
    }
  } catch (const std::exception& error) {
    // Only GenerationError should cross the future; anything else still ends the generation.
    setGenerationError(std::string(error.what()));
  }
  setIsGenerating(false);
}

// MARK: edits

void WorkspaceViewModel::setValue(const ParameterValue& value, const std::string& key) {
  if (const std::optional<ParameterValue> current = values_[key]; current && *current == value) return;
  const ParameterField* field = template_ ? template_->schema().field(key) : nullptr;
  const std::string label = field ? field->label.string() : key;
  registerUndo(Snapshot::values(values_), workspaceViewModelDetail::appLocalized("Modifier « %@ »", {label}), key);
  ParameterValues edited = values_;
  edited.set(key, value);
  setValues(std::move(edited));
  regenerate(Duration::zero(), true);
}

void WorkspaceViewModel::applyAssistantValues(const ParameterValues& values, const std::set<std::string>& changedKeys) {
  if (!template_) return;
  registerUndo(Snapshot::values(values_), workspaceViewModelDetail::appLocalized("Modification par l’assistant"),
               std::nullopt);
  setValues(template_->schema().completed(values));
  setHighlightedKeys(changedKeys);
  setAnimatesNextModel(true);
  regenerate(Duration::zero(), false);
  highlightTask_.cancel();
  QPointer<WorkspaceViewModel> self(this);
  highlightTask_ = scheduler_->after(highlightDuration, [self] {
    if (self) self->setHighlightedKeys({});
  });
}

void WorkspaceViewModel::applyAssistantRecipe(const Recipe& recipe) {
  registerUndo(Snapshot::recipe(recipe_), workspaceViewModelDetail::appLocalized("Modification par l’assistant"),
               std::nullopt);
  setRecipe(recipe);
  setAnimatesNextModel(true);
  regenerate(Duration::zero(), false);
}

void WorkspaceViewModel::applyImage(const LuminanceGrid& image) {
  if (!template_) return;
  std::optional<TemplateDescriptor> rebound = template_->replacingImage(image);
  if (!rebound) return;
  setTemplate(std::move(*rebound));
  regenerate(Duration::zero(), false);
}

const PrintProfile& WorkspaceViewModel::printProfile() const { return profileStore_.active().settings; }

void WorkspaceViewModel::setPrintProfile(const PrintProfile& settings) {
  if (settings == printProfile()) return;
  // The profile read above: the active one, or the first when the active one is gone.
  profileStore_.update(profileStore_.active().id, settings);
  regenerate(Duration::zero(), true);
}

// MARK: undo

void WorkspaceViewModel::registerUndo(const Snapshot& snapshot, const LocalizedText& actionName,
                                      const std::optional<std::string>& coalescingKey) {
  UndoManager* manager = undoManager_;
  if (manager == nullptr) return;
  const TimePoint now = scheduler_->now();
  if (coalescingKey) {
    if (lastUndoable_ && lastUndoable_->key == *coalescingKey && now - lastUndoable_->time < coalescingWindow) {
      setLastUndoable(Undoable{*coalescingKey, now});
      return;
    }
    setLastUndoable(Undoable{*coalescingKey, now});
  } else {
    setLastUndoable(std::nullopt);
  }
  QPointer<WorkspaceViewModel> self(this);
  manager->registerUndo(this, [self, snapshot, actionName] {
    if (self) self->restore(snapshot, actionName);
  });
  manager->setActionName(QString::fromStdString(actionName.string()));
}

void WorkspaceViewModel::restore(const Snapshot& snapshot, const LocalizedText& actionName) {
  setLastUndoable(std::nullopt);
  if (const auto* recipe = std::get_if<Snapshot::RecipeState>(&snapshot.content)) {
    registerUndo(Snapshot::recipe(recipe_), actionName, std::nullopt);
    setRecipe(recipe->recipe);
  } else {
    registerUndo(Snapshot::values(values_), actionName, std::nullopt);
    setValues(std::get<Snapshot::Values>(snapshot.content).values);
  }
  regenerate(Duration::zero(), false);
}

// MARK: derived values

LocalizedText WorkspaceViewModel::title() const {
  if (template_) return template_->shortDescription(values_);
  if (recipe_) return LocalizedText(recipe_->title);
  return LocalizedText(std::string());
}

std::optional<ExportSource> WorkspaceViewModel::exportSource(DisplayUnit unit) const {
  if (!model_) return std::nullopt;
  return ExportSource::make(title().string(), template_, values_, recipe_, *model_, printProfile(), unit);
}

std::optional<Design> WorkspaceViewModel::design() const {
  if (template_) return Design::makeTemplate(*template_, values_);
  if (recipe_) return Design::makeRecipe(*recipe_);
  return std::nullopt;
}

Millimeters WorkspaceViewModel::gridPitch() const {
  const bool gridfinity = template_ && template_->id().rawValue.starts_with("gridfinity");
  return Millimeters(gridfinity ? 42.0 : 10.0);
}

bool WorkspaceViewModel::hasBlockingIssues() const {
  return std::any_of(issues_.begin(), issues_.end(), [](const ValidationIssue& issue) {
    return issue.severity == ValidationIssue::Severity::blocking;
  });
}

std::vector<ValidationIssue> WorkspaceViewModel::issues(const std::string& key) const {
  std::vector<ValidationIssue> found;
  for (const ValidationIssue& issue : issues_) {
    if (issue.field == key) found.push_back(issue);
  }
  return found;
}

std::vector<ValidationIssue> WorkspaceViewModel::generalIssues() const {
  std::vector<ValidationIssue> general;
  for (const ValidationIssue& issue : issues_) {
    if (!template_ || !issue.field || template_->schema().field(*issue.field) == nullptr) general.push_back(issue);
  }
  return general;
}

// MARK: observable fields

void WorkspaceViewModel::setViewMode(ViewMode mode) {
  if (mode == viewMode_) return;
  const bool sectionChanges = (viewMode_ == ViewMode::section) != (mode == ViewMode::section);
  viewMode_ = mode;
  emit viewModeChanged();
  // The section view is another model.
  if (sectionChanges) regenerate(Duration::zero(), false);
}

void WorkspaceViewModel::setShowsGrid(bool shows) {
  if (shows == showsGrid_) return;
  showsGrid_ = shows;
  emit showsGridChanged();
}

void WorkspaceViewModel::setShowsDimensions(bool shows) {
  if (shows == showsDimensions_) return;
  showsDimensions_ = shows;
  emit showsDimensionsChanged();
}

void WorkspaceViewModel::setCameraResetToken(int token) {
  if (token == cameraResetToken_) return;
  cameraResetToken_ = token;
  emit cameraResetTokenChanged();
}

void WorkspaceViewModel::setOrientationRequest(std::optional<OrientationRequest> request) {
  if (request == orientationRequest_) return;
  orientationRequest_ = request;
  emit orientationRequestChanged();
}

void WorkspaceViewModel::setUndoManager(UndoManager* manager) {
  if (manager == undoManager_) return;
  undoManager_ = manager;
  emit undoManagerChanged();
}

void WorkspaceViewModel::setTemplate(TemplateDescriptor descriptor) {
  template_ = std::move(descriptor);
  emit templateChanged();
}

void WorkspaceViewModel::setValues(ParameterValues values) {
  if (values == values_) return;
  values_ = std::move(values);
  emit valuesChanged();
}

void WorkspaceViewModel::setRecipe(std::optional<Recipe> recipe) {
  if (recipe == recipe_) return;
  recipe_ = std::move(recipe);
  emit recipeChanged();
}

void WorkspaceViewModel::setRecipeError(std::optional<RecipeError> error) {
  if (error == recipeError_) return;
  recipeError_ = std::move(error);
  emit recipeErrorChanged();
}

void WorkspaceViewModel::setIssues(std::vector<ValidationIssue> issues) {
  if (workspaceViewModelDetail::sameIssues(issues, issues_)) return;
  issues_ = std::move(issues);
  emit issuesChanged();
}

void WorkspaceViewModel::setModel(GeneratedModel model) {
  model_ = std::move(model);
  emit modelChanged();
}

void WorkspaceViewModel::setIsGenerating(bool generating) {
  if (generating == isGenerating_) return;
  isGenerating_ = generating;
  emit isGeneratingChanged();
}

void WorkspaceViewModel::setGenerationError(std::optional<std::string> error) {
  if (error == generationError_) return;
  generationError_ = std::move(error);
  emit generationErrorChanged();
}

void WorkspaceViewModel::setHighlightedKeys(std::set<std::string> keys) {
  if (keys == highlightedKeys_) return;
  highlightedKeys_ = std::move(keys);
  emit highlightedKeysChanged();
}

void WorkspaceViewModel::setAnimatesNextModel(bool animates) {
  if (animates == animatesNextModel_) return;
  animatesNextModel_ = animates;
  emit animatesNextModelChanged();
}

void WorkspaceViewModel::setLastUndoable(std::optional<Undoable> undoable) {
  lastUndoable_ = std::move(undoable);
  emit lastUndoableChanged();
}

}  // namespace zelto
