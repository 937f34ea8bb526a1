#include "ZeltoApp/Main/MainViewModel.hpp"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>
#include <QPromise>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Core/ConversationStorage.hpp"
#include "ZeltoApp/Core/CurrentDisplayUnit.hpp"
#include "ZeltoApp/Core/ProjectBlobs.hpp"
#include "ZeltoApp/Core/TemplateModelGenerator.hpp"
#include "ZeltoApp/Core/ValueTexts.hpp"
#include "ZeltoApp/Export/ExportGeneratorName.hpp"
#include "ZeltoApp/Main/ImageProjectState.hpp"
#include "ZeltoApp/Outlines/OutlineSheetMaking.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoFoundation/Json/JsonEncoding.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto {

namespace mainViewModelDetail {

std::vector<MainViewModel::FamilyEntry> familiesOf(const std::vector<TemplateDescriptor>& catalogue) {
  std::vector<MainViewModel::FamilyEntry> families;
  for (const TemplateFamily family : allTemplateFamilies) {
    MainViewModel::FamilyEntry entry{family, {}};
    std::copy_if(catalogue.begin(), catalogue.end(), std::back_inserter(entry.templates),
                 [family](const TemplateDescriptor& descriptor) { return descriptor.family() == family; });
    if (!entry.templates.empty()) families.push_back(std::move(entry));
  }
  return families;
}

std::vector<TemplateDescriptor> walkingOrder(const std::vector<MainViewModel::FamilyEntry>& families) {
  std::vector<TemplateDescriptor> templates;
  for (const MainViewModel::FamilyEntry& entry : families) {
    templates.insert(templates.end(), entry.templates.begin(), entry.templates.end());
  }
  return templates;
}

std::span<const std::uint8_t> bytesOf(const QByteArray& data) {
  return {reinterpret_cast<const std::uint8_t*>(data.constData()), static_cast<std::size_t>(data.size())};
}

std::optional<std::vector<std::uint8_t>> vectorOf(const std::optional<QByteArray>& data) {
  if (!data) return std::nullopt;
  const std::span<const std::uint8_t> bytes = bytesOf(*data);
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

std::optional<ImageProjectState> decodedImageState(const std::optional<QByteArray>& data) {
  if (!data) return std::nullopt;
  try {
    return ImageProjectState::fromJson(bytesOf(*data));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace mainViewModelDetail

const std::vector<TemplateDescriptor>& MainViewModel::catalogue() {
  static const std::vector<TemplateDescriptor> templates = [] {
    std::vector<TemplateDescriptor> all = TemplateRegistry::all();
    const std::vector<TemplateDescriptor>& images = TemplateRegistry::imageTemplates();
    all.insert(all.end(), images.begin(), images.end());
    return all;
  }();
  return templates;
}

MainViewModel::MainViewModel(std::shared_ptr<ProjectRepository> repository, PrintProfileStore& profileStore,
                             AssistantEngines& engines, UserDefaults& defaults,
                             const std::vector<TemplateDescriptor>& catalogue,
                             std::shared_ptr<const OutlineSheetMaking> sheets,
                             std::shared_ptr<const ModelGenerating> generator,
                             std::shared_ptr<MainThreadScheduler> scheduler, QObject* parent)
    : QObject(parent),
      families_(mainViewModelDetail::familiesOf(catalogue)),
      search_(mainViewModelDetail::walkingOrder(families_)),
      repository_(std::move(repository)),
      profileStore_(profileStore),
      engines_(engines),
      defaults_(defaults),
      sheets_(std::move(sheets)),
      generator_(generator ? std::move(generator) : std::make_shared<TemplateModelGenerator>()),
      scheduler_(scheduler ? std::move(scheduler) : std::make_shared<TimerMainThreadScheduler>()) {
  conversation_ = freshConversation();
  activeFamily_ = families_.empty() ? TemplateFamily::storage : families_.front().family;
}

MainViewModel::~MainViewModel() = default;

// MARK: fields

void MainViewModel::setRecentProjects(std::vector<std::shared_ptr<ZeltoProject>> projects) {
  if (projects == recentProjects_) return;
  recentProjects_ = std::move(projects);
  emit recentProjectsChanged();
}

void MainViewModel::setError(std::optional<AppError> error) {
  if (!error && !error_) return;
  error_ = std::move(error);
  emit errorChanged();
}

void MainViewModel::setImportedProfileName(std::optional<QString> name) {
  if (name == importedProfileName_) return;
  importedProfileName_ = std::move(name);
  emit importedProfileNameChanged();
}

void MainViewModel::setWorkspace(std::shared_ptr<WorkspaceViewModel> workspace) {
  if (workspace == workspace_) return;
  workspace_ = std::move(workspace);
  emit workspaceChanged();
}

void MainViewModel::setOutlineImport(std::shared_ptr<QObject> sheet) {
  if (sheet == outlineImport_) return;
  outlineImport_ = std::move(sheet);
  emit outlineImportChanged();
}

void MainViewModel::setImageOutline(std::shared_ptr<QObject> sheet) {
  if (sheet == imageOutline_) return;
  imageOutline_ = std::move(sheet);
  emit imageOutlineChanged();
}

void MainViewModel::setConversation(std::shared_ptr<ConversationViewModel> conversation) {
  if (conversation == conversation_) return;
  conversation_ = std::move(conversation);
  emit conversationChanged();
}

void MainViewModel::setProject(std::shared_ptr<ZeltoProject> project) {
  if (project == project_) return;
  project_ = std::move(project);
  emit projectChanged();
}

void MainViewModel::setAssistantFocusPending(bool pending) {
  if (pending == assistantFocusPending_) return;
  assistantFocusPending_ = pending;
  emit assistantFocusPendingChanged();
}

void MainViewModel::setActiveFamily(TemplateFamily family) {
  if (family == activeFamily_) return;
  activeFamily_ = family;
  emit activeFamilyChanged();
}

void MainViewModel::setSearchText(const QString& text) {
  if (text == searchText_) return;
  searchText_ = text;
  emit searchTextChanged();
}

std::shared_ptr<ConversationViewModel> MainViewModel::freshConversation() const {
  return std::make_shared<ConversationViewModel>(std::vector<ChatMessage>{}, ConversationState::empty());
}

// MARK: catalogue

bool MainViewModel::isSearching() const { return !searchText_.trimmed().isEmpty(); }

std::vector<TemplateDescriptor> MainViewModel::visibleTemplates() const {
  const QString query = searchText_.trimmed();
  if (!query.isEmpty()) return search_.matching(query);
  const auto entry = std::find_if(families_.begin(), families_.end(),
                                  [this](const FamilyEntry& candidate) { return candidate.family == activeFamily_; });
  return entry == families_.end() ? std::vector<TemplateDescriptor>{} : entry->templates;
}

std::optional<TemplateDescriptor> MainViewModel::descriptor(const std::string& id,
                                                            const std::optional<LuminanceGrid>& image) const {
  for (const FamilyEntry& entry : families_) {
    for (const TemplateDescriptor& candidate : entry.templates) {
      if (candidate.id().rawValue != id) continue;
      if (image) {
        if (std::optional<TemplateDescriptor> rebound = candidate.replacingImage(*image)) return rebound;
      }
      return candidate;
    }
  }
  return std::nullopt;
}

std::vector<Suggestion> MainViewModel::suggestionsAmong(const std::vector<TemplateDescriptor>& candidates) const {
  constexpr std::size_t offered = 8;
  std::vector<Suggestion> suggestions;
  std::size_t taken = 0;
  for (const TemplateDescriptor& candidate : candidates) {
    if (taken == offered) break;
    if (!descriptor(candidate.id().rawValue)) continue;
    ++taken;
    if (candidate.examples().empty()) continue;
    const std::size_t index = candidate.examples().size() >= 2 ? 1 : 0;
    suggestions.push_back(Suggestion{candidate.id().rawValue + "-" + std::to_string(index),
                                     candidate.exampleTitles()[index], candidate, candidate.examples()[index]});
  }
  return suggestions;
}

std::vector<Suggestion> MainViewModel::suggestions() const { return suggestionsAmong(TemplateRegistry::all()); }

// MARK: parts and projects

void MainViewModel::openTemplate(const TemplateDescriptor& descriptor, std::optional<ParameterValues> values) {
  setActiveFamily(descriptor.family());
  setWorkspace(std::make_shared<WorkspaceViewModel>(descriptor, std::move(values), profileStore_, generator_,
                                                    workspaceDebounce, scheduler_));
}

void MainViewModel::browseTemplate(const TemplateDescriptor& descriptor, std::optional<ParameterValues> values) {
  // A template the user picks is a new part: saving it must not overwrite the project on screen.
  setProject(nullptr);
  openTemplate(descriptor, std::move(values));
}

void MainViewModel::openRecipe(const Recipe& recipe) {
  setWorkspace(std::make_shared<WorkspaceViewModel>(recipe, profileStore_, generator_, workspaceDebounce, scheduler_));
}

void MainViewModel::newProject() {
  setWorkspace(nullptr);
  setProject(nullptr);
  setConversation(freshConversation());
}

void MainViewModel::open(const std::shared_ptr<ZeltoProject>& project) {
  using namespace mainViewModelDetail;
  if (!project) return;
  auto makeConversation = [&project] {
    return std::make_shared<ConversationViewModel>(decodeMessages(vectorOf(project->messagesData())),
                                                   decodeConversationState(vectorOf(project->conversationData())));
  };
  if (project->templateID() == QString::fromLatin1(recipeTemplateID)) {
    const std::optional<Recipe> recipe = ProjectBlobs::decoded<Recipe>(project->parametersData());
    if (!recipe) return;
    setConversation(makeConversation());
    setProject(project);
    openRecipe(*recipe);
    return;
  }
  const std::optional<ImageProjectState> imageState = decodedImageState(project->parametersData());
  std::optional<ParameterValues> values = imageState
                                              ? std::optional(imageState->values)
                                              : ProjectBlobs::decoded<ParameterValues>(project->parametersData());
  if (!project->templateID()) return;
  const std::optional<TemplateDescriptor> found =
      descriptor(project->templateID()->toStdString(),
                 imageState ? std::optional<LuminanceGrid>(imageState->image) : std::nullopt);
  if (!found) return;
  setConversation(makeConversation());
  setProject(project);
  openTemplate(*found, std::move(values));
}

void MainViewModel::handle(const WindowRequest& request) {
  if (const std::string* templateID = request.templateID()) {
    if (const std::optional<TemplateDescriptor> found = descriptor(*templateID)) browseTemplate(*found);
    return;
  }
  if (const QUuid* projectID = request.projectID()) {
    const auto match = std::find_if(recentProjects_.begin(), recentProjects_.end(),
                                    [projectID](const auto& project) { return project->id() == *projectID; });
    if (match != recentProjects_.end()) open(*match);
  }
}

QFuture<void> MainViewModel::save() {
  using namespace mainViewModelDetail;
  if (!workspace_) return QtFuture::makeReadyFuture();
  const QString name = QString::fromStdString(workspace_->title().string());
  std::shared_ptr<ZeltoProject> record = project_ ? project_ : std::make_shared<ZeltoProject>(name);
  record->setName(name);
  if (const std::optional<TemplateDescriptor>& shown = workspace_->templateDescriptor()) {
    record->setTemplateID(QString::fromStdString(shown->id().rawValue));
    const ParameterValues& values = workspace_->values();
    if (shown->image()) {
      const ImageProjectState state{values, *shown->image()};
      record->setParametersData(ProjectBlobs::encoded([&state] { return state.json(); }));
    } else {
      record->setParametersData(ProjectBlobs::encoded([&values] { return jsonText(nlohmann::json(values)); }));
    }
  } else if (const std::optional<Recipe>& recipe = workspace_->recipe()) {
    record->setTemplateID(QString::fromLatin1(recipeTemplateID));
    record->setParametersData(ProjectBlobs::encoded([&recipe] { return jsonText(nlohmann::json(*recipe)); }));
  }
  const std::shared_ptr<ConversationViewModel> conversation = conversation_;
  record->setMessagesData(ProjectBlobs::encoded([&conversation] { return encodeMessages(conversation->messages()); }));
  record->setConversationData(
      ProjectBlobs::encoded([&conversation] { return encodeConversationState(conversation->state()); }));

  auto promise = std::make_shared<QPromise<void>>();
  promise->start();
  QPointer<MainViewModel> self(this);
  repository_->save(record).then(QCoreApplication::instance(), [self, record, promise](QFuture<void> saved) {
    try {
      saved.waitForFinished();
    } catch (const AppError& error) {
      if (self) self->setError(error);
      promise->finish();
      return;
    }
    if (!self) {
      promise->finish();
      return;
    }
    self->setProject(record);
    self->refreshRecents().then(QCoreApplication::instance(), [promise](QFuture<void>) { promise->finish(); });
  });
  return promise->future();
}

QFuture<void> MainViewModel::refreshRecents() {
  auto promise = std::make_shared<QPromise<void>>();
  promise->start();
  QPointer<MainViewModel> self(this);
  repository_->recent(recentLimit)
      .then(QCoreApplication::instance(), [self, promise](QFuture<std::vector<std::shared_ptr<ZeltoProject>>> loaded) {
        try {
          std::vector<std::shared_ptr<ZeltoProject>> projects = loaded.result();
          if (self) {
            self->setRecentProjects(std::move(projects));
            self->setError(std::nullopt);
          }
        } catch (const AppError& error) {
          if (self) self->setError(error);
        }
        promise->finish();
      });
  return promise->future();
}

std::optional<ZeltoDocument::Design> MainViewModel::currentDesign() const {
  if (!workspace_) return std::nullopt;
  if (const std::optional<TemplateDescriptor>& shown = workspace_->templateDescriptor()) {
    return ZeltoDocument::TemplateDesign{shown->id().rawValue, shown->schema().literals(workspace_->values())};
  }
  if (const std::optional<Recipe>& recipe = workspace_->recipe()) return *recipe;
  return std::nullopt;
}

std::optional<ZeltoDocument> MainViewModel::currentDocument() const {
  std::optional<ZeltoDocument::Design> design = currentDesign();
  if (!design) return std::nullopt;
  std::optional<std::vector<std::uint8_t>> assistantState;
  if (!(conversation_->state() == ConversationState::empty())) {
    try {
      assistantState = encodeConversationState(conversation_->state());
    } catch (const std::exception&) {
      assistantState = std::nullopt;
    }
  }
  const std::optional<TemplateDescriptor>& shown = workspace_->templateDescriptor();
  return ZeltoDocument(workspace_->title().string(), std::move(*design), profileStore_.active().settings,
                       documentMessages(conversation_->messages()), std::move(assistantState),
                       shown ? shown->image() : std::nullopt, exportGeneratorName(), std::chrono::system_clock::now());
}

QString MainViewModel::statusText() const {
  if (!workspace_ || !workspace_->model()) return {};
  const GeneratedModel& model = *workspace_->model();
  const QLocale locale;
  const std::string localeName = locale.name().toStdString();
  const QString size = QString::fromStdString(sizeText(model.bounds, currentDisplayUnit(defaults_), localeName));
  const QString volume = QString::fromStdString(volumeText(model.volume, localeName));
  const QString closure = model.isManifold ? appText("maillage fermé") : appText("maillage ouvert");
  const QString triangles = appText("%1 triangles", locale.toString(static_cast<qulonglong>(model.triangleCount)));
  return size + QStringLiteral(" · ") + volume + QStringLiteral(" · ") + closure + QStringLiteral(", ") + triangles;
}

}  // namespace zelto
