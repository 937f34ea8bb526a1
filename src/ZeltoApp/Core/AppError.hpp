#pragma once

#include <variant>

#include <QException>
#include <QString>

namespace zelto {

// The one error of the application's own services (project store, secret store, part fabricator,
// main view model). Every case has a French description shown to the user unchanged. It has no
// equality: callers match its case. It crosses a QFuture unchanged.
class AppError : public QException {
 public:
  // Storing or reading failed underneath; `underlying` is that failure's own description.
  struct PersistenceFailure {
    QString underlying;
  };
  struct InvalidInput {
    QString reason;
  };
  // The reason is already a complete French sentence.
  struct UnreadableDocument {
    QString reason;
  };
  // The explanation is already a complete French sentence.
  struct AssistantFailed {
    QString explanation;
  };
  struct NotFound {};
  struct GenerationFailed {};
  struct NoRecentProject {};

  using Case = std::variant<PersistenceFailure, InvalidInput, UnreadableDocument, AssistantFailed, NotFound,
                            GenerationFailed, NoRecentProject>;

  static AppError persistenceFailure(QString underlying) { return AppError(PersistenceFailure{std::move(underlying)}); }
  static AppError invalidInput(QString reason) { return AppError(InvalidInput{std::move(reason)}); }
  static AppError unreadableDocument(QString reason) { return AppError(UnreadableDocument{std::move(reason)}); }
  static AppError assistantFailed(QString explanation) { return AppError(AssistantFailed{std::move(explanation)}); }
  static AppError notFound() { return AppError(NotFound{}); }
  static AppError generationFailed() { return AppError(GenerationFailed{}); }
  static AppError noRecentProject() { return AppError(NoRecentProject{}); }

  const Case& errorCase() const noexcept { return case_; }
  template <class Alternative>
  bool is() const noexcept {
    return std::holds_alternative<Alternative>(case_);
  }

  // The French text the user reads.
  QString description() const;

  // The case's name, for diagnostics only.
  const char* what() const noexcept override;

  void raise() const override { throw *this; }
  AppError* clone() const override { return new AppError(*this); }

 private:
  // Built in place: moving a whole variant made for the purpose has GCC 12 warn, wrongly, of
  // reading the texts of the cases it does not hold.
  template <class Alternative>
  explicit AppError(Alternative alternative) : case_(std::in_place_type<Alternative>, std::move(alternative)) {}

  Case case_;
};

}  // namespace zelto
