#pragma once

#include <functional>
#include <vector>

#include <QWidget>

#include "ZeltoIntelligence/Assistant/AssistantEngine.hpp"

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace zelto {

class ConversationViewModel;

// After a failed request, one button per engine the conversation offers to retry on, and a note
// when the request would leave this computer. Shows nothing while no retry is offered.
class RetryButtons : public QWidget {
  Q_OBJECT

 public:
  using RetryAction = std::function<void(AssistantEngine)>;

  RetryButtons(ConversationViewModel& conversation, RetryAction onRetry, QWidget* parent = nullptr);

  const std::vector<QAbstractButton*>& buttons() const { return buttons_; }
  // The note about remote engines, null when every engine offered runs here.
  QLabel* note() const { return note_; }

  void refresh();

 private:
  ConversationViewModel& conversation_;
  RetryAction onRetry_;
  QVBoxLayout* layout_;
  std::vector<QAbstractButton*> buttons_;
  QLabel* note_ = nullptr;
};

}  // namespace zelto
