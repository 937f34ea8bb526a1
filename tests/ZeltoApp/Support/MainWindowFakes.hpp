#pragma once

#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <QCoreApplication>
#include <QPromise>
#include <QTest>
#include <QUuid>

#include "ZeltoApp/Core/DesignAssisting.hpp"
#include "ZeltoApp/Core/GenerationError.hpp"
#include "ZeltoApp/Core/MockProjectRepository.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Main/MainViewModel.hpp"
#include "ZeltoApp/Outlines/OutlineSheetMaking.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoImport/ProfileImportError.hpp"

namespace zelto::mainWindowFakes {

// A generator that answers at once: a recipe whose title starts with "Cassée" fails with a
// missing field, everything else builds into a 20 × 10 × 5 model of `triangleCount` triangles,
// closed as `isManifold` says.
class ImmediateGenerator final : public ModelGenerating {
 public:
  QFuture<GeneratedModel> generate(const GenerationRequest& request) const override {
    std::lock_guard lock(mutex_);
    requests.push_back(request);
    QPromise<GeneratedModel> promise;
    promise.start();
    const Recipe* recipe = request.design.recipe();
    if (recipe && recipe->title.starts_with("Cassée")) {
      promise.setException(GenerationError::recipe(RecipeError::missingField(1, "width")));
    } else {
      GeneratedModel built = model();
      built.triangleCount = triangleCount;
      built.isManifold = isManifold;
      promise.addResult(std::move(built));
    }
    promise.finish();
    return promise.future();
  }

  static GeneratedModel model() {
    GeneratedModel model;
    model.id = QUuid::createUuid();
    model.bounds = BoundingBox{Vector3D{0, 0, 0}, Vector3D{20, 10, 5}};
    model.volume = CubicMillimeters(1000);
    model.triangleCount = 12;
    model.isManifold = true;
    return model;
  }

  mutable std::vector<GenerationRequest> requests;
  std::size_t triangleCount = 12;
  bool isManifold = true;

 private:
  mutable std::mutex mutex_;
};

// One scripted answer of the assistant: a reply or a failure, optionally held back until the test
// opens its gate.
struct ScriptedAnswer {
  std::variant<AssistantReply, AssistantError> outcome;
  std::shared_future<void> gate;
};

// An assistant that answers each call with the next scripted answer and records what it was asked.
class ScriptedAssistant final : public DesignAssisting {
 public:
  struct Call {
    std::string request;
    DesignContext context;
    ConversationState conversation;
  };

  AssistantAvailability availability() const override { return AssistantAvailability::available; }

  AssistantReply respond(const std::string& request, const DesignContext& context,
                         const ConversationState& conversation, std::stop_token = {}) const override {
    ScriptedAnswer answer = [&] {
      std::lock_guard lock(mutex_);
      calls_.push_back(Call{request, context, conversation});
      if (answers_.empty()) throw AssistantError::failed("no scripted answer");
      ScriptedAnswer next = answers_.front();
      answers_.pop_front();
      return next;
    }();
    if (answer.gate.valid()) answer.gate.wait();
    if (const AssistantError* error = std::get_if<AssistantError>(&answer.outcome)) throw *error;
    return std::get<AssistantReply>(answer.outcome);
  }

  void script(std::variant<AssistantReply, AssistantError> outcome, std::shared_future<void> gate = {}) {
    std::lock_guard lock(mutex_);
    answers_.push_back(ScriptedAnswer{std::move(outcome), std::move(gate)});
  }

  std::vector<Call> calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }

 private:
  mutable std::mutex mutex_;
  mutable std::deque<ScriptedAnswer> answers_;
  mutable std::vector<Call> calls_;
};

// The engines of a test: the preferred one served by the scripted assistant, when there is one;
// the private cloud engine is available for retries, the others are not.
class ScriptedEngines final : public AssistantEngines {
 public:
  AssistantEngine preferred() const override { return preferredEngine; }
  AssistantAvailability availability(AssistantEngine engine) const override {
    if (engine == AssistantEngine::privateCloud) return AssistantAvailability::available;
    if (engine == preferredEngine && scripted) return AssistantAvailability::available;
    return AssistantAvailability::missingAPIKey;
  }
  std::shared_ptr<const DesignAssisting> assistant(AssistantEngine engine) override {
    return engine == preferredEngine ? scripted : nullptr;
  }

  AssistantEngine preferredEngine = AssistantEngine::onDevice;
  std::shared_ptr<ScriptedAssistant> scripted = std::make_shared<ScriptedAssistant>();
};

// A sheet model standing for an outline sheet: what it was made from.
class RecordedSheet : public QObject {
 public:
  RecordedSheet(QString title, QByteArray data, std::optional<ProfileFormat> format)
      : title(std::move(title)), data(std::move(data)), format(format) {}
  QString title;
  QByteArray data;
  std::optional<ProfileFormat> format;
};

// Sheets that accept any file except one whose bytes start with "refuse", refused as malformed.
class RecordingSheets final : public OutlineSheetMaking {
 public:
  std::shared_ptr<QObject> makeOutlineImport(const QString& title, const QByteArray& data,
                                             ProfileFormat format) const override {
    if (data.startsWith("refuse")) throw ProfileImportError::malformed(std::nullopt);
    return std::make_shared<RecordedSheet>(title, data, format);
  }
  std::shared_ptr<QObject> makeImageOutline(const QString& title, const QByteArray& data) const override {
    if (data.startsWith("refuse")) throw ProfileImportError::malformed(std::nullopt);
    return std::make_shared<RecordedSheet>(title, data, std::nullopt);
  }
};

// One main window's view model over in-memory stores and the fakes above.
struct Window {
  MemoryUserDefaults defaults;
  PrintProfileStore store{defaults};
  std::shared_ptr<MockProjectRepository> repository = std::make_shared<MockProjectRepository>();
  ScriptedEngines engines;
  std::shared_ptr<ImmediateGenerator> generator = std::make_shared<ImmediateGenerator>();
  std::shared_ptr<RecordingSheets> sheets = std::make_shared<RecordingSheets>();
  std::unique_ptr<MainViewModel> model;

  explicit Window(const std::vector<TemplateDescriptor>& catalogue) {
    model = std::make_unique<MainViewModel>(repository, store, engines, defaults, catalogue, sheets, generator);
  }

  // Waits until the workspace's generation is over.
  void settle() const {
    if (const auto& workspace = model->workspace()) {
      const bool settled = QTest::qWaitFor([&] { return !workspace->isGenerating(); }, 5000);
      if (!settled) throw std::runtime_error("the workspace is still generating");
    }
    QCoreApplication::sendPostedEvents();
  }
};

// Waits for an asynchronous operation of the view model; false when it did not end in time.
template <class T>
bool finished(QFuture<T> future) {
  return QTest::qWaitFor([&] { return future.isFinished(); }, 5000);
}

inline AssistantReply recipeReply(std::string title, std::string message = "Voici une plaque.") {
  return AssistantReply{
      DesignProposal::recipe(Recipe{
          std::move(title), {RecipeStep{.operation = RecipeOperation::box, .width = 30, .depth = 20, .height = 4}}}),
      std::move(message),
      {},
      ConversationState{{}, std::string("après la recette")}};
}

inline AssistantReply templateReply(std::string templateID, ParameterValues values, std::vector<std::string> keys,
                                    std::string message = "C’est fait.") {
  std::vector<ParameterChange> changes;
  for (std::string& key : keys)
    changes.push_back(ParameterChange{std::move(key), std::nullopt, ParameterValue::toggle(true)});
  return AssistantReply{
      DesignProposal::templated(TemplateID(std::move(templateID)), std::move(values), std::move(changes)),
      std::move(message),
      {},
      ConversationState{{}, std::string("après le gabarit")}};
}

}  // namespace zelto::mainWindowFakes
