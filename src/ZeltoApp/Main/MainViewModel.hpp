#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QFuture>
#include <QObject>
#include <QString>

#include "ZeltoApp/Core/AppError.hpp"
#include "ZeltoApp/Core/ConversationViewModel.hpp"
#include "ZeltoApp/Core/DesignAssisting.hpp"
#include "ZeltoApp/Core/MainThreadScheduler.hpp"
#include "ZeltoApp/Core/ModelGenerating.hpp"
#include "ZeltoApp/Core/ProjectRepository.hpp"
#include "ZeltoApp/Core/Suggestion.hpp"
#include "ZeltoApp/Core/WindowRequest.hpp"
#include "ZeltoApp/Core/ZeltoProject.hpp"
#include "ZeltoApp/Main/CatalogueSearch.hpp"
#include "ZeltoApp/Photo/PhotoDesigns.hpp"
#include "ZeltoApp/Workspace/WorkspaceViewModel.hpp"
#include "ZeltoExport/Documents/ZeltoDocument.hpp"
#include "ZeltoImport/ProfileFormat.hpp"
#include "ZeltoIntelligence/Assistant/AssistantReply.hpp"
#include "ZeltoIntelligence/Assistant/DesignContext.hpp"
#include "ZeltoTemplates/Catalogue/TemplateDescriptor.hpp"
#include "ZeltoTemplates/Model/TemplateFamily.hpp"

namespace zelto {

class OutlineSheetMaking;
class PrintProfileStore;
class UserDefaults;

// The state of one main window: the catalogue and its search, the open part, the stored project
// the window writes to, the assistant conversation, the outline sheets, the recent projects and the
// last failure to show. It lives on the main thread and is owned by its window. Each observable
// field has its change signal, which fires only when the value really changed (the conversation,
// the project, the workspace and the sheets by identity).
//
// The asynchronous operations return a future that finishes on the main thread once all their
// work is done. They hold what they will touch (conversation, workspace, project) and reach this
// object through a guarded pointer, so a request that outlives its window changes nothing freed.
class MainViewModel : public QObject {
  Q_OBJECT
  Q_PROPERTY(std::vector<std::shared_ptr<ZeltoProject>> recentProjects READ recentProjects NOTIFY recentProjectsChanged)
  Q_PROPERTY(std::optional<AppError> error READ error WRITE setError NOTIFY errorChanged)
  Q_PROPERTY(std::optional<QString> importedProfileName READ importedProfileName WRITE setImportedProfileName NOTIFY
                 importedProfileNameChanged)
  Q_PROPERTY(std::shared_ptr<WorkspaceViewModel> workspace READ workspace NOTIFY workspaceChanged)
  Q_PROPERTY(
      std::shared_ptr<QObject> outlineImport READ outlineImport WRITE setOutlineImport NOTIFY outlineImportChanged)
  Q_PROPERTY(std::shared_ptr<QObject> imageOutline READ imageOutline WRITE setImageOutline NOTIFY imageOutlineChanged)
  Q_PROPERTY(std::shared_ptr<ConversationViewModel> conversation READ conversation NOTIFY conversationChanged)
  Q_PROPERTY(std::shared_ptr<ZeltoProject> project READ project NOTIFY projectChanged)
  Q_PROPERTY(bool assistantFocusPending READ assistantFocusPending WRITE setAssistantFocusPending NOTIFY
                 assistantFocusPendingChanged)
  Q_PROPERTY(TemplateFamily activeFamily READ activeFamily WRITE setActiveFamily NOTIFY activeFamilyChanged)
  Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)

 public:
  using Duration = MainThreadScheduler::Duration;

  struct FamilyEntry {
    TemplateFamily family;
    std::vector<TemplateDescriptor> templates;
  };

  // The wait of every workspace the window opens between a typed value and its model.
  static constexpr Duration workspaceDebounce = std::chrono::milliseconds(80);
  // How many recent projects are loaded.
  static constexpr int recentLimit = 20;
  // The template identifier under which a project keeps a recipe.
  static constexpr const char* recipeTemplateID = "recipe";

  // The catalogue every window lists: the catalogue templates, then the image templates. Made once.
  static const std::vector<TemplateDescriptor>& catalogue();

  // `generator` defaults to the application's model generator, `scheduler` to the main thread's
  // timers; the outline sheets' models are made by `sheets`.
  MainViewModel(std::shared_ptr<ProjectRepository> repository, PrintProfileStore& profileStore,
                AssistantEngines& engines, UserDefaults& defaults, const std::vector<TemplateDescriptor>& catalogue,
                std::shared_ptr<const OutlineSheetMaking> sheets,
                std::shared_ptr<const ModelGenerating> generator = nullptr,
                std::shared_ptr<MainThreadScheduler> scheduler = nullptr, QObject* parent = nullptr);
  ~MainViewModel() override;

  const std::vector<std::shared_ptr<ZeltoProject>>& recentProjects() const { return recentProjects_; }
  const std::optional<AppError>& error() const { return error_; }
  const std::optional<QString>& importedProfileName() const { return importedProfileName_; }
  const std::shared_ptr<WorkspaceViewModel>& workspace() const { return workspace_; }
  const std::shared_ptr<QObject>& outlineImport() const { return outlineImport_; }
  const std::shared_ptr<QObject>& imageOutline() const { return imageOutline_; }
  const std::shared_ptr<ConversationViewModel>& conversation() const { return conversation_; }
  const std::shared_ptr<ZeltoProject>& project() const { return project_; }
  bool assistantFocusPending() const { return assistantFocusPending_; }
  TemplateFamily activeFamily() const { return activeFamily_; }
  const QString& searchText() const { return searchText_; }
  const std::vector<FamilyEntry>& families() const { return families_; }
  ProjectRepository& repository() const { return *repository_; }
  PrintProfileStore& profileStore() const { return profileStore_; }
  AssistantEngines& engines() const { return engines_; }

  // An error has no equality: every assignment notifies.
  void setError(std::optional<AppError> error);
  void setImportedProfileName(std::optional<QString> name);
  void setOutlineImport(std::shared_ptr<QObject> sheet);
  void setImageOutline(std::shared_ptr<QObject> sheet);
  void setAssistantFocusPending(bool pending);
  void setActiveFamily(TemplateFamily family);
  void setSearchText(const QString& text);

  // MARK: catalogue

  // The search text holds more than white space.
  bool isSearching() const;
  // The search's matches in catalogue order while searching, else the active family's templates.
  std::vector<TemplateDescriptor> visibleTemplates() const;
  // The first template of the catalogue with `id`, bound to `image` when one is given and the
  // template takes a picture.
  std::optional<TemplateDescriptor> descriptor(const std::string& id,
                                               const std::optional<LuminanceGrid>& image = std::nullopt) const;
  // One example of each of the first eight templates of `candidates` that this window lists; a
  // template without examples gives none. The second example is offered when there are two.
  std::vector<Suggestion> suggestionsAmong(const std::vector<TemplateDescriptor>& candidates) const;
  // suggestionsAmong the catalogue's own order.
  std::vector<Suggestion> suggestions() const;

  // MARK: parts and projects

  // Opens the template in a new workspace, its family selected. The attached project stays the
  // target of the next save: this is the road of stored projects, documents and replies.
  void openTemplate(const TemplateDescriptor& descriptor, std::optional<ParameterValues> values = std::nullopt);
  // The user chose a template (catalogue, suggestion, window request): it becomes a new part, so
  // the project that was attached keeps its own design.
  void browseTemplate(const TemplateDescriptor& descriptor, std::optional<ParameterValues> values = std::nullopt);
  // Back to the empty window with a fresh conversation.
  void newProject();
  // Opens a stored project; unreadable data opens what it can, never an error.
  void open(const std::shared_ptr<ZeltoProject>& project);
  void handle(const WindowRequest& request);
  // Writes the open part into the attached project, or a new one, and reloads the recent projects.
  QFuture<void> save();
  QFuture<void> refreshRecents();

  std::optional<ZeltoDocument> currentDocument() const;
  std::optional<ZeltoDocument::Design> currentDesign() const;
  // "20 × 30 × 10 mm · 6,0 cm³ · maillage fermé, 1 234 triangles"; empty without a model.
  QString statusText() const;

  // MARK: imports

  // Dispatches by extension: printer profile, SVG or DXF outline, picture, else native document.
  QFuture<void> importFile(const std::filesystem::path& path);
  void importProfile(const std::filesystem::path& path);
  void importOutline(const std::filesystem::path& path, ProfileFormat format);
  void importImage(const std::filesystem::path& path);
  // The document becomes a new stored project at once; its printer profile is not applied.
  QFuture<void> openDocument(const ZeltoDocument& document);
  QFuture<void> openImportedRecipe(const Recipe& recipe);
  QFuture<void> openMeasuredDesign(const MeasuredDesign& design);

  // MARK: assistant

  // Sends the typed text on the preferred engine; nothing for blank text or while a request runs.
  QFuture<void> send(const QString& text);
  // The request road shared by a new request and a retry; the conversation is already thinking.
  QFuture<void> ask(const std::string& text, AssistantEngine engine);
  DesignContext designContext() const;
  void apply(const AssistantReply& reply);
  // Waits for the workspace's generation, then the recipe's error in its structural form.
  QFuture<std::optional<std::string>> recipeFailure();
  AssistantEngine activeEngine() const;

 signals:
  void recentProjectsChanged();
  void errorChanged();
  void importedProfileNameChanged();
  void workspaceChanged();
  void outlineImportChanged();
  void imageOutlineChanged();
  void conversationChanged();
  void projectChanged();
  void assistantFocusPendingChanged();
  void activeFamilyChanged();
  void searchTextChanged();

 private:
  void setRecentProjects(std::vector<std::shared_ptr<ZeltoProject>> projects);
  void setWorkspace(std::shared_ptr<WorkspaceViewModel> workspace);
  void setConversation(std::shared_ptr<ConversationViewModel> conversation);
  void setProject(std::shared_ptr<ZeltoProject> project);
  void openRecipe(const Recipe& recipe);
  std::shared_ptr<ConversationViewModel> freshConversation() const;

  struct Exchange;
  void requestReply(const std::shared_ptr<Exchange>& exchange, const std::string& text, const ConversationState& state);
  void receiveReply(const std::shared_ptr<Exchange>& exchange, const AssistantReply& reply);
  void checkRecipe(const std::shared_ptr<Exchange>& exchange, const AssistantReply& reply);
  void finishExchange(const std::shared_ptr<Exchange>& exchange, const AssistantReply& reply);

  std::vector<std::shared_ptr<ZeltoProject>> recentProjects_;
  std::optional<AppError> error_;
  std::optional<QString> importedProfileName_;
  std::shared_ptr<WorkspaceViewModel> workspace_;
  std::shared_ptr<QObject> outlineImport_;
  std::shared_ptr<QObject> imageOutline_;
  std::shared_ptr<ConversationViewModel> conversation_;
  std::shared_ptr<ZeltoProject> project_;
  bool assistantFocusPending_ = false;
  TemplateFamily activeFamily_ = TemplateFamily::storage;
  QString searchText_;
  std::vector<FamilyEntry> families_;
  CatalogueSearch search_;
  std::shared_ptr<ProjectRepository> repository_;
  PrintProfileStore& profileStore_;
  AssistantEngines& engines_;
  UserDefaults& defaults_;
  std::shared_ptr<const OutlineSheetMaking> sheets_;
  std::shared_ptr<const ModelGenerating> generator_;
  std::shared_ptr<MainThreadScheduler> scheduler_;
};

}  // namespace zelto
