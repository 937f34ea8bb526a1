#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>

#include "ZeltoApp/Core/Design.hpp"
#include "ZeltoApp/Core/GeneratedModel.hpp"
#include "ZeltoApp/Core/GenerationRequest.hpp"
#include "ZeltoApp/Core/MainThreadScheduler.hpp"
#include "ZeltoApp/Core/ModelGenerating.hpp"
#include "ZeltoApp/Core/UndoManager.hpp"
#include "ZeltoApp/Core/ViewMode.hpp"
#include "ZeltoApp/Export/ExportModel.hpp"
#include "ZeltoApp/Workspace/OrientationRequest.hpp"
#include "ZeltoApp/Workspace/Snapshot.hpp"
#include "ZeltoGeometry/Units.hpp"
#include "ZeltoTemplates/Catalogue/TemplateDescriptor.hpp"
#include "ZeltoTemplates/Model/LocalizedText.hpp"
#include "ZeltoTemplates/Model/LuminanceGrid.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"
#include "ZeltoTemplates/Model/ValidationIssue.hpp"
#include "ZeltoTemplates/Recipes/Recipe.hpp"
#include "ZeltoTemplates/Recipes/RecipeError.hpp"

namespace zelto {

class PrintProfileStore;

// The state of one open part, a template with its values or a recipe: it validates every change
// against the active printer profile, rebuilds the model (after a short wait while the user types,
// at once for discrete actions), keeps the last good model through failures, records undo steps
// (quick edits of one field make one step) and carries the view requests of menus and toolbars.
// It lives on the main thread; each field has its own change signal, which fires only when the
// value really changed, except for the template, the model and the last undoable edit, which
// signal every assignment.
class WorkspaceViewModel : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool isGenerating READ isGenerating NOTIFY isGeneratingChanged)
  Q_PROPERTY(bool showsGrid READ showsGrid WRITE setShowsGrid NOTIFY showsGridChanged)
  Q_PROPERTY(bool showsDimensions READ showsDimensions WRITE setShowsDimensions NOTIFY showsDimensionsChanged)
  Q_PROPERTY(int cameraResetToken READ cameraResetToken WRITE setCameraResetToken NOTIFY cameraResetTokenChanged)
  Q_PROPERTY(bool animatesNextModel READ animatesNextModel NOTIFY animatesNextModelChanged)

 public:
  using Duration = MainThreadScheduler::Duration;
  using TimePoint = MainThreadScheduler::TimePoint;

  // The last edit that a quick next edit of the same field joins.
  struct Undoable {
    std::string key;
    TimePoint time;
  };

  // Edits of one field less than this apart make one undo step.
  static constexpr Duration coalescingWindow = std::chrono::seconds(1);
  // How long the fields an assistant changed stay highlighted.
  static constexpr Duration highlightDuration = std::chrono::milliseconds(2500);
  // Generator runs alive at once: the newest and one superseded run that cannot be stopped.
  static constexpr int maximumRunsAlive = 2;

  // A template part: the values completed by the template's schema (its defaults without values).
  // The first model is asked for at once. Without a scheduler, timers of the main thread are used.
  WorkspaceViewModel(TemplateDescriptor descriptor, std::optional<ParameterValues> values, PrintProfileStore& store,
                     std::shared_ptr<const ModelGenerating> generator, Duration debounce,
                     std::shared_ptr<MainThreadScheduler> scheduler = nullptr, QObject* parent = nullptr);
  // A recipe part, its first model asked for at once.
  WorkspaceViewModel(Recipe recipe, PrintProfileStore& store, std::shared_ptr<const ModelGenerating> generator,
                     Duration debounce, std::shared_ptr<MainThreadScheduler> scheduler = nullptr,
                     QObject* parent = nullptr);
  ~WorkspaceViewModel() override;

  const std::optional<TemplateDescriptor>& templateDescriptor() const { return template_; }
  const ParameterValues& values() const { return values_; }
  const std::optional<Recipe>& recipe() const { return recipe_; }
  const std::optional<RecipeError>& recipeError() const { return recipeError_; }
  const std::vector<ValidationIssue>& issues() const { return issues_; }
  const std::optional<GeneratedModel>& model() const { return model_; }
  bool isGenerating() const { return isGenerating_; }
  const std::optional<std::string>& generationError() const { return generationError_; }
  ViewMode viewMode() const { return viewMode_; }
  bool showsGrid() const { return showsGrid_; }
  bool showsDimensions() const { return showsDimensions_; }
  int cameraResetToken() const { return cameraResetToken_; }
  const std::set<std::string>& highlightedKeys() const { return highlightedKeys_; }
  bool animatesNextModel() const { return animatesNextModel_; }
  UndoManager* undoManager() const { return undoManager_; }
  const std::optional<Undoable>& lastUndoable() const { return lastUndoable_; }
  const std::optional<OrientationRequest>& orientationRequest() const { return orientationRequest_; }
  Duration debounce() const { return debounce_; }
  // The shared store whose active profile validates and builds the part.
  PrintProfileStore& profileStore() const { return profileStore_; }

  // Entering or leaving the section view rebuilds the model at once.
  void setViewMode(ViewMode mode);
  void setShowsGrid(bool shows);
  void setShowsDimensions(bool shows);
  void setCameraResetToken(int token);
  void setOrientationRequest(std::optional<OrientationRequest> request);
  // The window's undo manager, held weakly.
  void setUndoManager(UndoManager* manager);

  // Applies the newest generation now when it has finished but its result still waits among the
  // posted events: a view about to be drawn for the first time shows the part rather than an empty
  // scene. Does nothing while it runs; its result, once delivered, is not applied a second time.
  void applyFinishedGeneration();
  // Validates at once and rebuilds the model after `delay`, or after the debounce when
  // `debounced`; every call calls off the one before, so only the newest result is applied.
  void regenerate(Duration delay, bool debounced);
  // The inspector's edit of one field: an undo step joined with quick edits of the same field,
  // and a debounced rebuild. Setting the current value does nothing.
  void setValue(const ParameterValue& value, const std::string& key);
  // The assistant's edit of a template part: the values completed by the schema, the changed
  // fields highlighted for a while, the next model shown with its swell. Nothing on a recipe part.
  void applyAssistantValues(const ParameterValues& values, const std::set<std::string>& changedKeys);
  // The assistant's edit of a recipe part.
  void applyAssistantRecipe(const Recipe& recipe);
  // Binds a new picture to a template that takes one; nothing for other parts.
  void applyImage(const LuminanceGrid& image);

  // The settings of the store's active profile; writing other settings updates that profile and
  // rebuilds after the debounce.
  const PrintProfile& printProfile() const;
  void setPrintProfile(const PrintProfile& settings);

  // The template's description of its values, the recipe's title, or an empty text.
  LocalizedText title() const;
  // What an export or the drawing needs of the open part, lengths written in `unit`; none while the
  // workspace holds no model.
  std::optional<ExportSource> exportSource(DisplayUnit unit) const;
  std::optional<Design> design() const;
  // The pitch of the bed grid: the Gridfinity unit for Gridfinity templates.
  Millimeters gridPitch() const;
  bool hasBlockingIssues() const;
  std::vector<ValidationIssue> issues(const std::string& key) const;
  // The issues that no field of the form shows: those without a field and those on keys the
  // schema lacks; every issue of a recipe part.
  std::vector<ValidationIssue> generalIssues() const;

  // Records an undo step, or joins the previous one when it has the same key and is less than
  // the coalescing window old. Nothing without an undo manager.
  void registerUndo(const Snapshot& snapshot, const LocalizedText& actionName,
                    const std::optional<std::string>& coalescingKey);
  // Puts a snapshot back, registering the opposite step, and rebuilds at once.
  void restore(const Snapshot& snapshot, const LocalizedText& actionName);

 signals:
  void templateChanged();
  void valuesChanged();
  void recipeChanged();
  void recipeErrorChanged();
  void issuesChanged();
  void modelChanged();
  void isGeneratingChanged();
  void generationErrorChanged();
  void viewModeChanged();
  void showsGridChanged();
  void showsDimensionsChanged();
  void cameraResetTokenChanged();
  void highlightedKeysChanged();
  void animatesNextModelChanged();
  void undoManagerChanged();
  void lastUndoableChanged();
  void orientationRequestChanged();

 private:
  WorkspaceViewModel(std::optional<TemplateDescriptor> descriptor, ParameterValues values, std::optional<Recipe> recipe,
                     PrintProfileStore& store, std::shared_ptr<const ModelGenerating> generator, Duration debounce,
                     std::shared_ptr<MainThreadScheduler> scheduler, QObject* parent);

  struct Run {
    GenerationRequest request;
    std::uint64_t serial;
  };

  void startRun(Run run);
  void finishRun(const QFuture<GeneratedModel>& future, std::uint64_t serial);
  void applyResult(const QFuture<GeneratedModel>& future);

  void setTemplate(TemplateDescriptor descriptor);
  void setValues(ParameterValues values);
  void setRecipe(std::optional<Recipe> recipe);
  void setRecipeError(std::optional<RecipeError> error);
  void setIssues(std::vector<ValidationIssue> issues);
  void setModel(GeneratedModel model);
  void setIsGenerating(bool generating);
  void setGenerationError(std::optional<std::string> error);
  void setHighlightedKeys(std::set<std::string> keys);
  void setAnimatesNextModel(bool animates);
  void setLastUndoable(std::optional<Undoable> undoable);

  std::optional<TemplateDescriptor> template_;
  ParameterValues values_;
  std::optional<Recipe> recipe_;
  std::optional<RecipeError> recipeError_;
  std::vector<ValidationIssue> issues_;
  std::optional<GeneratedModel> model_;
  bool isGenerating_ = false;
  std::optional<std::string> generationError_;
  ViewMode viewMode_ = ViewMode::perspective;
  bool showsGrid_ = true;
  bool showsDimensions_ = true;
  int cameraResetToken_ = 0;
  std::set<std::string> highlightedKeys_;
  bool animatesNextModel_ = false;
  MainThreadScheduler::Handle highlightTask_;
  PrintProfileStore& profileStore_;
  std::shared_ptr<const ModelGenerating> generator_;
  Duration debounce_;
  std::shared_ptr<MainThreadScheduler> scheduler_;
  // The wait of the newest generation; its serial is `serial_`. Results of older serials are
  // dropped.
  MainThreadScheduler::Handle generationWait_;
  std::uint64_t serial_ = 0;
  int runsAlive_ = 0;
  // The watcher of the newest run started, and that run's serial, until its result is applied.
  QPointer<QFutureWatcher<GeneratedModel>> newestWatcher_;
  std::uint64_t newestWatcherSerial_ = 0;
  // The newest request, held back while the bound of runs alive is reached.
  std::optional<Run> waitingRun_;
  QPointer<UndoManager> undoManager_;
  std::optional<Undoable> lastUndoable_;
  std::optional<OrientationRequest> orientationRequest_;
};

}  // namespace zelto
