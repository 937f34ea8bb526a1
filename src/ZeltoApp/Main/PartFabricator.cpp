#include "ZeltoApp/Main/PartFabricator.hpp"
#include "ZeltoApp/Core/ProjectBlobs.hpp"

#include <string>

#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include "ZeltoApp/Core/AppError.hpp"
#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Core/ChatMessage.hpp"
#include "ZeltoApp/Core/ConversationStorage.hpp"
#include "ZeltoApp/Core/CurrentDisplayUnit.hpp"
#include "ZeltoApp/Core/DesignAssisting.hpp"
#include "ZeltoApp/Core/ModelGenerating.hpp"
#include "ZeltoApp/Core/ProjectRepository.hpp"
#include "ZeltoApp/Core/ValueTexts.hpp"
#include "ZeltoApp/Core/ZeltoProject.hpp"
#include "ZeltoApp/Export/ExportSheetModel.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoFoundation/Files/FileNames.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoFoundation/Json/JsonEncoding.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto {

namespace partFabricatorDetail {

using PartPromise = std::shared_ptr<QPromise<FabricatedPart>>;

// The stored template identifier of a project made from a recipe.
constexpr const char* recipeTemplateID = "recipe";

PartPromise startedPromise() {
  auto promise = std::make_shared<QPromise<FabricatedPart>>();
  promise->start();
  return promise;
}

void fail(const PartPromise& promise, const AppError& error) {
  promise->setException(error);
  promise->finish();
}

void succeed(const PartPromise& promise, const FabricatedPart& part) {
  promise->addResult(part);
  promise->finish();
}

// Settles `promise` with whatever the finished `future` holds.
void settle(const PartPromise& promise, QFuture<FabricatedPart> future) {
  try {
    succeed(promise, future.result());
  } catch (const AppError& error) {
    fail(promise, error);
  }
}

std::optional<Design> proposedDesign(const DesignProposal& proposal) {
  if (const Recipe* recipe = proposal.asRecipe()) return Design::makeRecipe(*recipe);
  const DesignProposal::Template* proposed = proposal.asTemplate();
  if (proposed == nullptr) return std::nullopt;
  std::optional<TemplateDescriptor> descriptor = TemplateRegistry::descriptor(proposed->templateID);
  if (!descriptor) return std::nullopt;
  ParameterValues values = descriptor->schema().completed(proposed->values);
  return Design::makeTemplate(std::move(*descriptor), std::move(values));
}

std::shared_ptr<ZeltoProject> projectRecord(const Design& design, const QString& title, const QString& request,
                                            const AssistantReply& reply) {
  auto record = std::make_shared<ZeltoProject>(title);
  if (const Design::Template* templated = design.templateDesign()) {
    record->setTemplateID(QString::fromStdString(templated->descriptor.id().rawValue));
    record->setParametersData(ProjectBlobs::encoded([&] { return jsonText(nlohmann::json(templated->values)); }));
  } else if (const Recipe* recipe = design.recipe()) {
    record->setTemplateID(QString::fromLatin1(recipeTemplateID));
    record->setParametersData(ProjectBlobs::encoded([&] { return jsonText(nlohmann::json(*recipe)); }));
  }
  const std::vector<ChatMessage> messages = {ChatMessage::make(ChatMessage::Role::user, request.toStdString()),
                                             ChatMessage::make(ChatMessage::Role::assistant, reply.message)};
  record->setMessagesData(ProjectBlobs::encoded([&] { return encodeMessages(messages); }));
  record->setConversationData(ProjectBlobs::encoded([&] { return encodeConversationState(reply.conversation); }));
  return record;
}

}  // namespace partFabricatorDetail

using namespace partFabricatorDetail;

PartFabricator::PartFabricator(AssistantEngines& engines, const PrintProfileStore& profileStore,
                               const ModelGenerating& generator, std::shared_ptr<ProjectRepository> repository,
                               const UserDefaults& defaults, QObject* parent)
    : QObject(parent),
      engines_(engines),
      profileStore_(profileStore),
      generator_(generator),
      repository_(std::move(repository)),
      defaults_(defaults) {}

QFuture<FabricatedPart> PartFabricator::fabricate(const QString& description, ExportFormat format) {
  PartPromise promise = startedPromise();
  QFuture<FabricatedPart> future = promise->future();
  QMetaObject::invokeMethod(
      this, [this, description, format, promise] { startFabricating(description, format, promise); },
      QThread::currentThread() == thread() ? Qt::DirectConnection : Qt::QueuedConnection);
  return future;
}

QFuture<FabricatedPart> PartFabricator::exportLast(ExportFormat format) {
  PartPromise promise = startedPromise();
  QFuture<FabricatedPart> future = promise->future();
  QMetaObject::invokeMethod(
      this, [this, format, promise] { startExportingLast(format, promise); },
      QThread::currentThread() == thread() ? Qt::DirectConnection : Qt::QueuedConnection);
  return future;
}

void PartFabricator::startFabricating(const QString& description, ExportFormat format, const PartPromise& promise) {
  const QString request = description.trimmed();
  if (request.isEmpty()) {
    fail(promise, AppError::invalidInput(appText("la description est vide.")));
    return;
  }
  const AssistantEngine engine = engines_.preferred();
  std::shared_ptr<const DesignAssisting> assistant = engines_.assistant(engine);
  if (!assistant) {
    const std::optional<std::string> why = explanation(engines_.availability(engine));
    fail(promise,
         AppError::assistantFailed(why ? QString::fromStdString(*why) : appText("L’assistant est indisponible.")));
    return;
  }
  DesignContext context;
  context.printProfile = profileStore_.active().settings;
  // A distant service's failure points at the device only when the device can answer.
  const bool deviceAvailable = isAvailable(engines_.availability(AssistantEngine::onDevice));
  // The assistant answers synchronously and serialises its own calls: it is waited for on a worker.
  QFuture<AssistantReply> answered =
      QtConcurrent::run([assistant, text = request.toStdString(), context, deviceAvailable] {
        try {
          return assistant->respond(text, context, ConversationState::empty());
        } catch (const AssistantError& error) {
          throw AppError::assistantFailed(QString::fromStdString(error.explanation(deviceAvailable)));
        }
      });
  answered.then(this, [this, promise, format, request](QFuture<AssistantReply> done) {
    std::optional<AssistantReply> reply;
    try {
      reply = done.result();
    } catch (const AppError& error) {
      fail(promise, error);
      return;
    } catch (...) {
      fail(promise, AppError::assistantFailed(
                        QString::fromStdString(AssistantError(AssistantError::Case::failed).explanation())));
      return;
    }
    std::optional<Design> design = proposedDesign(reply->proposal);
    if (!design) {
      fail(promise, AppError::generationFailed());
      return;
    }
    exportDesign(*design, format)
        .then(this, [this, promise, design = *design, request, reply = *reply](QFuture<FabricatedPart> exported) {
          FabricatedPart part;
          try {
            part = exported.result();
          } catch (const AppError& error) {
            fail(promise, error);
            return;
          } catch (...) {
            fail(promise, AppError::generationFailed());
            return;
          }
          if (!repository_) {
            succeed(promise, part);
            return;
          }
          QFuture<void> saved;
          try {
            saved = repository_->save(projectRecord(design, part.title, request, reply));
          } catch (...) {
            succeed(promise, part);
            return;
          }
          // A project that could not be stored costs the caller nothing: the part is made.
          saved.then(this, [promise, part](QFuture<void>) { succeed(promise, part); });
        });
  });
}

void PartFabricator::startExportingLast(ExportFormat format, const PartPromise& promise) {
  if (!repository_) {
    fail(promise, AppError::noRecentProject());
    return;
  }
  QFuture<std::vector<std::shared_ptr<ZeltoProject>>> recent;
  try {
    recent = repository_->recent(recentLimit);
  } catch (const AppError& error) {
    fail(promise, error);
    return;
  }
  recent.then(this, [this, promise, format](QFuture<std::vector<std::shared_ptr<ZeltoProject>>> done) {
    std::vector<std::shared_ptr<ZeltoProject>> projects;
    try {
      projects = done.result();
    } catch (const AppError& error) {
      fail(promise, error);
      return;
    } catch (...) {
      fail(promise, AppError::noRecentProject());
      return;
    }
    for (const std::shared_ptr<ZeltoProject>& project : projects) {
      if (!project) continue;
      if (std::optional<Design> design = storedDesign(*project)) {
        exportDesign(*design, format).then(this, [promise](QFuture<FabricatedPart> exported) {
          settle(promise, exported);
        });
        return;
      }
    }
    fail(promise, AppError::noRecentProject());
  });
}

QFuture<FabricatedPart> PartFabricator::exportDesign(const Design& design, ExportFormat format) {
  PartPromise promise = startedPromise();
  QFuture<FabricatedPart> future = promise->future();
  const PrintProfile profile = profileStore_.active().settings;
  QFuture<GeneratedModel> generated;
  try {
    generated = generator_.generate(GenerationRequest{design, profile, false});
  } catch (...) {
    fail(promise, AppError::generationFailed());
    return future;
  }
  generated.then(this, [this, promise, design, profile, format](QFuture<GeneratedModel> done) {
    std::optional<GeneratedModel> model;
    try {
      model = done.result();
    } catch (...) {
      fail(promise, AppError::generationFailed());
      return;
    }
    const Design::Template* templated = design.templateDesign();
    const std::string title =
        templated ? templated->descriptor.shortDescription(templated->values).string() : design.recipe()->title;
    FabricatedPart part;
    part.title = QString::fromStdString(title);
    part.size = QString::fromStdString(sizeText(model->bounds, currentDisplayUnit(defaults_)));
    part.filename = partFileName(part.title, format);
    part.contentType = QString::fromLatin1(mimeType(format));
    // The source copies the whole mesh: it is made beside the file, away from the main thread.
    QFuture<QByteArray> written = QtConcurrent::run([design, title, model = *model, profile, format] {
      const ExportOptions options{format, ExportOrientation::suggested, LengthUnit::millimeters, true};
      try {
        const Design::Template* templated = design.templateDesign();
        const ExportSource source = templated
                                        ? ExportSource::make(title, templated->descriptor, templated->values,
                                                             std::nullopt, model, profile, DisplayUnit::millimeters)
                                        : ExportSource::make(title, std::nullopt, ParameterValues{}, *design.recipe(),
                                                             model, profile, DisplayUnit::millimeters);
        return ProjectBlobs::byteArray(source.data(options));
      } catch (...) {
        throw AppError::persistenceFailure(exportFailureCause(std::current_exception()));
      }
    });
    written.then(this, [promise, part](QFuture<QByteArray> data) mutable {
      try {
        part.file = data.result();
      } catch (const AppError& error) {
        fail(promise, error);
        return;
      } catch (...) {
        fail(promise, AppError::persistenceFailure(appText("une erreur inconnue est survenue.")));
        return;
      }
      succeed(promise, part);
    });
  });
  return future;
}

QString partFileName(const QString& title, ExportFormat format) { return partFileName(title, fileExtension(format)); }

QString partFileName(const QString& title, std::string_view extension) {
  const QByteArray utf8 = title.toUtf8();
  std::string stem = partFileStem(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
  stem.append(".").append(extension);
  return QString::fromStdString(stem);
}

std::optional<Design> storedDesign(const ZeltoProject& project) {
  if (!project.templateID()) return std::nullopt;
  if (*project.templateID() == QLatin1String(recipeTemplateID)) {
    std::optional<Recipe> recipe = ProjectBlobs::decoded<Recipe>(project.parametersData());
    if (!recipe) return std::nullopt;
    return Design::makeRecipe(std::move(*recipe));
  }
  std::optional<TemplateDescriptor> descriptor =
      TemplateRegistry::descriptor(TemplateID(project.templateID()->toStdString()));
  if (!descriptor) return std::nullopt;
  const std::optional<ParameterValues> stored = ProjectBlobs::decoded<ParameterValues>(project.parametersData());
  ParameterValues values = descriptor->schema().completed(stored.value_or(descriptor->schema().defaults()));
  return Design::makeTemplate(std::move(*descriptor), std::move(values));
}

}  // namespace zelto
