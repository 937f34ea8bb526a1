#include <QCoreApplication>
#include <QPointer>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

#include <variant>

#include "ZeltoApp/Main/MainViewModel.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Workspace/RecipeErrorText.hpp"

namespace zelto {

namespace mainViewModelAssistantDetail {

// The reply of one request, or the assistant's failure, carried back from the worker.
using Outcome = std::variant<AssistantReply, AssistantError>;

}  // namespace mainViewModelAssistantDetail

// One request and its possible correction. It holds the conversation, workspace and project it
// started with: when the window has moved to another conversation by the time a reply comes, the
// reply goes to its own conversation and nothing reaches the window's part or project.
struct MainViewModel::Exchange {
  QPointer<MainViewModel> window;
  AssistantEngines* engines;
  std::string request;
  AssistantEngine engine;
  std::shared_ptr<const DesignAssisting> assistant;
  std::shared_ptr<ConversationViewModel> conversation;
  std::shared_ptr<WorkspaceViewModel> workspace;
  std::shared_ptr<ZeltoProject> project;
  std::shared_ptr<QPromise<void>> done;
  bool isCorrection = false;

  // The window still shows the conversation this exchange belongs to.
  bool isAttached() const { return window && window->conversation() == conversation; }
};

QFuture<void> MainViewModel::send(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty() || conversation_->isThinking()) return QtFuture::makeReadyFuture();
  conversation_->setDraft(QString());
  const AssistantEngine engine = engines_.preferred();
  conversation_->appendUserMessage(trimmed.toStdString(), engine);
  return ask(trimmed.toStdString(), engine);
}

QFuture<void> MainViewModel::ask(const std::string& text, AssistantEngine engine) {
  std::shared_ptr<const DesignAssisting> assistant = engines_.assistant(engine);
  if (!assistant) {
    conversation_->fail(AssistantError::unavailable(engines_.availability(engine)), std::nullopt, {});
    return QtFuture::makeReadyFuture();
  }
  auto exchange = std::make_shared<Exchange>(Exchange{QPointer<MainViewModel>(this), &engines_, text, engine,
                                                      std::move(assistant), conversation_, workspace_, project_,
                                                      std::make_shared<QPromise<void>>(), false});
  exchange->done->start();
  requestReply(exchange, text, conversation_->state());
  return exchange->done->future();
}

void MainViewModel::requestReply(const std::shared_ptr<Exchange>& exchange, const std::string& text,
                                 const ConversationState& state) {
  using mainViewModelAssistantDetail::Outcome;
  // The assistant blocks while the model works: it answers on a worker, the reply comes back here.
  QFuture<Outcome> reply =
      QtConcurrent::run([assistant = exchange->assistant, text, context = designContext(), state]() -> Outcome {
        try {
          return assistant->respond(text, context, state);
        } catch (const AssistantError& error) {
          return error;
        } catch (const std::exception& error) {
          return AssistantError::failed(error.what());
        }
      });
  reply.then(QCoreApplication::instance(), [exchange](QFuture<Outcome> finished) {
    const Outcome outcome = finished.result();
    if (const AssistantError* error = std::get_if<AssistantError>(&outcome)) {
      // A failed correction offers the user's own request again, never the correction.
      exchange->conversation->fail(*error, exchange->request,
                                   retryEngines(*error, exchange->engine, *exchange->engines));
      exchange->done->finish();
      return;
    }
    const AssistantReply& received = std::get<AssistantReply>(outcome);
    if (!exchange->isAttached()) {
      exchange->conversation->receive(received);
      exchange->done->finish();
      return;
    }
    exchange->window->receiveReply(exchange, received);
  });
}

void MainViewModel::receiveReply(const std::shared_ptr<Exchange>& exchange, const AssistantReply& reply) {
  apply(reply);
  if (reply.proposal.asRecipe() && !exchange->isCorrection) {
    checkRecipe(exchange, reply);
    return;
  }
  finishExchange(exchange, reply);
}

void MainViewModel::checkRecipe(const std::shared_ptr<Exchange>& exchange, const AssistantReply& reply) {
  recipeFailure().then(QCoreApplication::instance(), [exchange, reply](QFuture<std::optional<std::string>> checked) {
    const std::optional<std::string> failure = checked.result();
    if (!exchange->isAttached()) {
      exchange->conversation->receive(reply);
      exchange->done->finish();
      return;
    }
    if (!failure) {
      exchange->window->finishExchange(exchange, reply);
      return;
    }
    exchange->isCorrection = true;
    // Addressed to the model, which reads French: never translated.
    const std::string correction =
        "La recette ne se construit pas (" + *failure + "). Corrige-la en gardant la même intention.";
    exchange->window->requestReply(exchange, correction, reply.conversation);
  });
}

void MainViewModel::finishExchange(const std::shared_ptr<Exchange>& exchange, const AssistantReply& reply) {
  exchange->conversation->receive(reply);
  save().then(QCoreApplication::instance(), [exchange](QFuture<void>) { exchange->done->finish(); });
}

DesignContext MainViewModel::designContext() const {
  DesignContext context{std::nullopt, std::nullopt, std::nullopt, profileStore_.active().settings};
  if (!workspace_) return context;
  const std::optional<TemplateDescriptor>& shown = workspace_->templateDescriptor();
  // A template drawn from a picture cannot be described to the assistant.
  if (shown && !shown->image()) {
    context.templateID = shown->id();
    context.values = workspace_->values();
  }
  context.recipe = workspace_->recipe();
  return context;
}

void MainViewModel::apply(const AssistantReply& reply) {
  if (const Recipe* recipe = reply.proposal.asRecipe()) {
    if (workspace_ && workspace_->recipe()) {
      workspace_->applyAssistantRecipe(*recipe);
    } else {
      openRecipe(*recipe);
    }
    return;
  }
  const DesignProposal::Template* proposed = reply.proposal.asTemplate();
  if (!proposed) return;
  if (workspace_ && workspace_->templateDescriptor() &&
      workspace_->templateDescriptor()->id().rawValue == proposed->templateID.rawValue) {
    std::set<std::string> changedKeys;
    for (const ParameterChange& change : proposed->changes) changedKeys.insert(change.key);
    workspace_->applyAssistantValues(proposed->values, changedKeys);
    return;
  }
  if (const std::optional<TemplateDescriptor> found = descriptor(proposed->templateID.rawValue)) {
    openTemplate(*found, proposed->values);
  }
}

QFuture<std::optional<std::string>> MainViewModel::recipeFailure() {
  auto promise = std::make_shared<QPromise<std::optional<std::string>>>();
  promise->start();
  const std::shared_ptr<WorkspaceViewModel> workspace = workspace_;
  auto report = [promise](const WorkspaceViewModel& checked) {
    const std::optional<RecipeError>& error = checked.recipeError();
    promise->addResult(error ? std::optional<std::string>(recipeErrorText(*error, RecipeErrorForm::structural))
                             : std::nullopt);
    promise->finish();
  };
  if (!workspace || !workspace->isGenerating()) {
    if (workspace) {
      report(*workspace);
    } else {
      promise->addResult(std::nullopt);
      promise->finish();
    }
    return promise->future();
  }
  // The workspace is held until its generation ends, even when the window drops it meanwhile.
  auto connection = std::make_shared<QMetaObject::Connection>();
  *connection = connect(workspace.get(), &WorkspaceViewModel::isGeneratingChanged, workspace.get(),
                        [workspace, connection, report]() mutable {
                          if (workspace->isGenerating()) return;
                          QObject::disconnect(*connection);
                          report(*workspace);
                          // Dropping the last hold here would free the sender inside its signal.
                          QMetaObject::invokeMethod(
                              QCoreApplication::instance(), [held = std::move(workspace)] {}, Qt::QueuedConnection);
                        });
  return promise->future();
}

AssistantEngine MainViewModel::activeEngine() const {
  if (!conversation_->isThinking() && conversation_->messages().empty()) return engines_.preferred();
  return conversation_->engine();
}

}  // namespace zelto
