#pragma once

#include <vector>

#include <QPushButton>
#include <QString>
#include <QWidget>

#include "ZeltoApp/Core/Suggestion.hpp"
#include "ZeltoIntelligence/Assistant/AssistantAvailability.hpp"
#include "ZeltoIntelligence/Assistant/AssistantEngine.hpp"

class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace zelto {

class BusyIndicator;
class ConversationViewModel;
class RetryButtons;
class StatusBadge;

// The start screen's generate button: "Générer", or a small progress indicator while a request
// runs, when screen readers also hear "En cours" as its value.
class GenerateButton : public QPushButton {
  Q_OBJECT

 public:
  explicit GenerateButton(QWidget* parent = nullptr);

  void setThinking(bool thinking);
  bool isThinking() const { return thinking_; }
  // What screen readers hear as the button's value.
  QString accessibleValue() const;
  const BusyIndicator& indicator() const { return *indicator_; }

  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  BusyIndicator* indicator_;
  bool thinking_ = false;
};

// What a window shows while no part is open: an invitation to describe the object, the request
// field and its button, where the description is processed, why the assistant cannot answer or
// what failed (with the engines to retry on), the suggestions and the way to the catalogue. It keeps
// nothing of its own but the focus: the text is the conversation's draft and every action is a
// signal the window acts on.
class EmptyStateView : public QWidget {
  Q_OBJECT

 public:
  EmptyStateView(std::vector<Suggestion> suggestions, ConversationViewModel& conversation,
                 AssistantAvailability availability, AssistantEngine engine, QWidget* parent = nullptr);

  void setAvailability(AssistantAvailability availability);
  void setEngine(AssistantEngine engine);
  AssistantAvailability availability() const { return availability_; }
  AssistantEngine engine() const { return engine_; }

  // The window asks for the request field to take the focus; honoured at once when the screen is
  // shown (else when it comes into view), and then cleared through focusRequestChanged(false).
  void setFocusRequest(bool requested);

  // Sends the draft unchanged when the conversation can send it; what Return and the button do.
  void submit();

  QLineEdit& field() const { return *field_; }
  GenerateButton& generateButton() const { return *generate_; }
  QWidget& requestRow() const { return *requestRow_; }
  QLabel& title() const { return *title_; }
  QLabel& description() const { return *description_; }
  QLabel& closingLine() const { return *closingLine_; }
  // Shown while the assistant cannot answer or the last message is an error.
  StatusBadge& statusBadge() const { return *statusBadge_; }
  RetryButtons& retryButtons() const { return *retryButtons_; }
  // The suggestion chips then the browse chip, in order.
  const std::vector<QWidget*>& chips() const { return chips_; }
  QScrollArea& scrollArea() const { return *scrollArea_; }

  // The description under the title for the engine that processes the request.
  static QString descriptionText(AssistantEngine engine);

 signals:
  void suggestionChosen(const zelto::Suggestion& suggestion);
  void browseRequested();
  void generateRequested(const QString& draft);
  void retryRequested(zelto::AssistantEngine engine);
  void focusRequestChanged(bool requested);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* buildRequestArea();
  QWidget* buildChips();
  void refresh();
  void refreshStatus();
  void takeFocus();

  std::vector<Suggestion> suggestions_;
  ConversationViewModel& conversation_;
  AssistantAvailability availability_;
  AssistantEngine engine_;

  QScrollArea* scrollArea_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* description_ = nullptr;
  QWidget* requestRow_ = nullptr;
  QLineEdit* field_ = nullptr;
  GenerateButton* generate_ = nullptr;
  StatusBadge* statusBadge_ = nullptr;
  RetryButtons* retryButtons_ = nullptr;
  std::vector<QWidget*> chips_;
  QLabel* closingLine_ = nullptr;
};

}  // namespace zelto
