#include "ZeltoApp/Workspace/Inspector/AssistantPanel.hpp"

#include <algorithm>

#include <QCoreApplication>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "ZeltoApp/Controls/RetryButtons.hpp"
#include "ZeltoApp/Core/Announcer.hpp"
#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Core/ConversationViewModel.hpp"
#include "ZeltoApp/Workspace/Inspector/MessageBubble.hpp"
#include "ZeltoDesignSystem/FontTokens.hpp"
#include "ZeltoDesignSystem/ForegroundStyle.hpp"
#include "ZeltoDesignSystem/Palette.hpp"
#include "ZeltoDesignSystem/ParameterRow.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"
#include "ZeltoDesignSystem/SymbolIcon.hpp"

namespace zelto {

AssistantPanel::AssistantPanel(ConversationViewModel& conversation, AssistantAvailability availability,
                               AssistantEngine engine, FocusRequest focusRequest, SendAction onSend,
                               RetryAction onRetry, Announcer& announcer, QWidget* parent)
    : QWidget(parent),
      conversation_(conversation),
      availability_(availability),
      focusRequest_(std::move(focusRequest)),
      onSend_(std::move(onSend)),
      announcer_(announcer),
      header_(new PanelSectionHeader(appText("Assistant · %1", QString::fromStdString(badge(engine))), this)),
      list_(new QScrollArea(this)),
      listContent_(new QWidget),
      listLayout_(new QVBoxLayout(listContent_)),
      thinking_(new QProgressBar(listContent_)),
      retry_(new RetryButtons(conversation, std::move(onRetry), this)),
      inputRow_(new QWidget(this)),
      input_(new QPlainTextEdit(inputRow_)),
      send_(new QToolButton(inputRow_)),
      shortcut_(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this)),
      scroll_(new QVariantAnimation(this)) {
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::AlternateBase);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(8);

  // Header: the engine that answers.
  auto* headerRow = new QHBoxLayout;
  headerRow->setSpacing(4);
  auto* sparkle = new QLabel(this);
  // The section header's own style: caption, semibold, upper case, dimmed, read as a heading.
  QFont headerFont = Font::zeltoCaption();
  headerFont.setWeight(QFont::DemiBold);
  sparkle->setPixmap(
      SymbolIcon::pixmap("sparkle", SystemColor::accent(), QFontMetrics(headerFont).height(), devicePixelRatioF()));
  headerRow->addWidget(sparkle);
  headerRow->addWidget(header_, 1);
  layout->addLayout(headerRow);

  // Messages.
  listLayout_->setContentsMargins(0, 0, 0, 0);
  listLayout_->setSpacing(8);
  thinking_->setRange(0, 0);
  thinking_->setTextVisible(false);
  thinking_->setMaximumSize(64, 8);
  thinking_->setAccessibleName(appText("L’assistant réfléchit"));
  thinking_->setObjectName(QStringLiteral("thinking"));
  listLayout_->addWidget(thinking_, 0, Qt::AlignLeft);
  listLayout_->addStretch(1);
  list_->setWidget(listContent_);
  list_->setWidgetResizable(true);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setMaximumHeight(maximumListHeight);
  list_->viewport()->setAutoFillBackground(false);
  layout->addWidget(list_);
  scroll_->setDuration(250);
  scroll_->setEasingCurve(QEasingCurve::InOutQuad);
  connect(scroll_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& value) { list_->verticalScrollBar()->setValue(value.toInt()); });

  layout->addWidget(retry_);

  // Input row.
  auto* inputLayout = new QHBoxLayout(inputRow_);
  inputLayout->setContentsMargins(0, 0, 0, 0);
  inputLayout->setSpacing(8);
  input_->setPlaceholderText(appText("Un peu plus épais, et sans étiquette…"));
  input_->setAccessibleName(appText("Message à l’assistant"));
  input_->setTabChangesFocus(true);
  input_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  input_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  send_->setIcon(SymbolIcon::named("arrow.up", Qt::white));
  send_->setToolTip(appText("Envoyer"));
  send_->setAccessibleName(appText("Envoyer"));
  send_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  // The prominent round button of the platform's chat fields: the arrow on the accent colour.
  send_->setFixedSize(28, 28);
  send_->setIconSize(QSize(16, 16));
  send_->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 14px; background: %1; }"
                                      "QToolButton:disabled { background: %2; }")
                           .arg(SystemColor::accent().name(), SystemColor::gray().name()));
  inputLayout->addWidget(input_, 1);
  inputLayout->addWidget(send_, 0, Qt::AlignVCenter);
  layout->addWidget(inputRow_);
  refreshAvailability();

  // Ctrl+Entrée sends from anywhere in the window; in the field Entrée sends too and Maj+Entrée
  // starts a new line.
  input_->installEventFilter(this);
  shortcut_->setContext(Qt::WindowShortcut);
  connect(shortcut_, &QShortcut::activated, this, &AssistantPanel::send);
  connect(send_, &QToolButton::clicked, this, &AssistantPanel::send);
  connect(input_, &QPlainTextEdit::textChanged, this, [this] {
    fitInputHeight();
    if (input_->toPlainText() != conversation_.draft()) conversation_.setDraft(input_->toPlainText());
  });
  connect(&conversation_, &ConversationViewModel::draftChanged, this, &AssistantPanel::refreshDraft);
  connect(&conversation_, &ConversationViewModel::draftChanged, this, &AssistantPanel::refreshSendability);
  connect(&conversation_, &ConversationViewModel::thinkingChanged, this, &AssistantPanel::refreshSendability);
  connect(&conversation_, &ConversationViewModel::thinkingChanged, this, &AssistantPanel::refreshMessages);
  connect(&conversation_, &ConversationViewModel::messagesChanged, this, &AssistantPanel::refreshMessages);

  refreshDraft();
  refreshSendability();
  refreshMessages();
  fitInputHeight();
}

void AssistantPanel::setAvailability(AssistantAvailability availability) {
  if (availability == availability_) return;
  availability_ = availability;
  refreshAvailability();
  refreshSendability();
}

void AssistantPanel::setEngine(AssistantEngine engine) {
  header_->setTitle(appText("Assistant · %1", QString::fromStdString(badge(engine))));
}

void AssistantPanel::refreshAvailability() {
  // The notice sits just above the input row, while the engine cannot be used.
  if (const std::optional<std::string> explanation = zelto::explanation(availability_)) {
    if (!availabilityBadge_) {
      availabilityBadge_ = new StatusBadge(StatusLevel::info, QString(), this);
      availabilityBadge_->setFont(Font::zeltoCaption());
      auto* column = static_cast<QVBoxLayout*>(layout());
      column->insertWidget(column->indexOf(inputRow_), availabilityBadge_);
      availabilityBadge_->show();
    }
    availabilityBadge_->setText(QString::fromStdString(*explanation));
  } else if (availabilityBadge_) {
    delete availabilityBadge_;
    availabilityBadge_ = nullptr;
  }
  inputRow_->setEnabled(isAvailable(availability_));
}

bool AssistantPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == input_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool isReturn = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Other modifiers are left to the field and the window's shortcuts (Ctrl+Entrée).
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (isReturn && modifiers == Qt::NoModifier) {
      send();
      return true;
    }
    if (isReturn && modifiers == Qt::ShiftModifier) {
      // A plain paragraph break, as Entrée gives in other fields, rather than the line separator
      // the field would insert.
      QTextCursor cursor = input_->textCursor();
      cursor.insertBlock();
      input_->setTextCursor(cursor);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool AssistantPanel::isScrollAnimating() const { return scroll_->state() == QAbstractAnimation::Running; }

void AssistantPanel::send() {
  if (!isAvailable(availability_) || !conversation_.canSend()) return;
  if (onSend_) onSend_(conversation_.draft());
}

void AssistantPanel::refreshDraft() {
  if (input_->toPlainText() == conversation_.draft()) return;
  input_->setPlainText(conversation_.draft());
  input_->moveCursor(QTextCursor::End);
}

void AssistantPanel::refreshSendability() {
  send_->setEnabled(conversation_.canSend());
  shortcut_->setEnabled(conversation_.canSend() && isAvailable(availability_));
}

void AssistantPanel::fitInputHeight() {
  const int lines = std::clamp(input_->document()->lineCount(), 1, maximumInputLines);
  const QMargins margins = input_->contentsMargins();
  const int height = lines * input_->fontMetrics().lineSpacing() +
                     2 * static_cast<int>(input_->document()->documentMargin()) + margins.top() + margins.bottom() +
                     2 * input_->frameWidth();
  input_->setFixedHeight(height);
}

void AssistantPanel::refreshMessages() {
  const std::vector<ChatMessage>& messages = conversation_.messages();
  const std::size_t shownBefore = bubbles_.size();
  // The shown bubbles are kept as long as they are the start of the conversation, so a new
  // message adds one bubble; any other change builds the list again.
  std::size_t kept = 0;
  while (kept < bubbles_.size() && kept < messages.size() && bubbles_[kept]->message() == messages[kept]) ++kept;
  for (std::size_t index = kept; index < bubbles_.size(); ++index) {
    bubbles_[index]->hide();
    bubbles_[index]->deleteLater();
  }
  bubbles_.resize(kept);
  for (std::size_t index = kept; index < messages.size(); ++index) {
    auto* bubble = new MessageBubble(messages[index], listContent_);
    listLayout_->insertWidget(static_cast<int>(index), bubble);
    // Shown now rather than when the layout gets round to it, so the scroll below sees it.
    bubble->show();
    bubbles_.push_back(bubble);
  }
  thinking_->setVisible(conversation_.isThinking());
  list_->setVisible(!messages.empty());
  fitListHeight();
  if (shownBefore > 0 && messages.size() != shownBefore && !messages.empty()) followConversation();
}

void AssistantPanel::fitListHeight() {
  // As tall as the messages up to the limit, then scrolling. A hidden list has no height to fit,
  // and laying out every pending widget for it would slow the opening of each workspace;
  // the list is fitted again when messages show it.
  if (list_->isHidden()) return;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  const int width = list_->viewport()->width() > 0 ? list_->viewport()->width() : list_->width();
  const int content =
      listLayout_->hasHeightForWidth() ? listLayout_->heightForWidth(width) : listLayout_->sizeHint().height();
  list_->setFixedHeight(std::clamp(content, 0, maximumListHeight));
}

void AssistantPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  fitListHeight();
}

void AssistantPanel::followConversation() {
  MessageBubble* last = bubbles_.back();
  // The new bubble's place is known once the pending layouts have run.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QScrollBar& bar = *list_->verticalScrollBar();
  const int from = bar.value();
  scroll_->stop();
  list_->ensureWidgetVisible(last, 0, 0);
  const int to = bar.value();
  if (!reducesMotion_ && isVisible() && from != to) {
    bar.setValue(from);
    scroll_->setStartValue(from);
    scroll_->setEndValue(to);
    scroll_->start();
  }
  const ChatMessage& message = last->message();
  if (message.role != ChatMessage::Role::user) announcer_.announce(QString::fromStdString(message.text));
}

void AssistantPanel::focusRequestChanged() {
  if (isVisible()) honourFocusRequest();
}

void AssistantPanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  honourFocusRequest();
}

void AssistantPanel::honourFocusRequest() {
  if (!focusRequest_.get || !focusRequest_.get()) return;
  input_->setFocus(Qt::OtherFocusReason);
  if (focusRequest_.set) focusRequest_.set(false);
}

}  // namespace zelto
