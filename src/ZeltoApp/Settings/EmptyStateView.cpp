#include "ZeltoApp/Settings/EmptyStateView.hpp"

#include <mutex>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ZeltoApp/Controls/RetryButtons.hpp"
#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Core/ConversationViewModel.hpp"
#include "ZeltoDesignSystem/AccessibleContainer.hpp"
#include "ZeltoDesignSystem/AppearanceWatcher.hpp"
#include "ZeltoDesignSystem/BusyIndicator.hpp"
#include "ZeltoDesignSystem/FlowLayout.hpp"
#include "ZeltoDesignSystem/FontTokens.hpp"
#include "ZeltoDesignSystem/ForegroundStyle.hpp"
#include "ZeltoDesignSystem/Palette.hpp"
#include "ZeltoDesignSystem/ParameterRow.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"
#include "ZeltoDesignSystem/SymbolIcon.hpp"
#include "ZeltoDesignSystem/Tokens.hpp"

namespace zelto {

namespace {

constexpr int requestAreaWidth = static_cast<int>(ZeltoLayout::emptyStateWidth);
constexpr int chipsWidth = 640;
constexpr int rowSpacing = static_cast<int>(ZeltoSpacing::small);

// A button with a value: screen readers hear "En cours" while the request runs.
class GenerateButtonAccessible : public QAccessibleWidget {
 public:
  explicit GenerateButtonAccessible(GenerateButton* button) : QAccessibleWidget(button, QAccessible::Button) {
    addControllingSignal(QStringLiteral("clicked(bool)"));
  }

  QString text(QAccessible::Text kind) const override {
    const auto* button = static_cast<const GenerateButton*>(widget());
    switch (kind) {
      case QAccessible::Name:
        return button->accessibleName();
      case QAccessible::Value:
        return button->accessibleValue();
      default:
        return QAccessibleWidget::text(kind);
    }
  }

  QStringList actionNames() const override {
    return widget()->isEnabled() ? QStringList{pressAction()} : QStringList{};
  }

  void doAction(const QString& actionName) override {
    if (actionName == pressAction() && widget()->isEnabled()) {
      static_cast<GenerateButton*>(widget())->click();
    }
  }
};

QAccessibleInterface* generateButtonAccessible(const QString&, QObject* object) {
  if (auto* button = qobject_cast<GenerateButton*>(object)) {
    return new GenerateButtonAccessible(button);
  }
  return nullptr;
}

void installGenerateButtonAccessibility() {
  static std::once_flag once;
  std::call_once(once, [] { QAccessible::installFactory(generateButtonAccessible); });
}

// `block` in the middle of a row, as wide as the row up to `maximumWidth`.
QWidget* centredBlock(QWidget* block, int maximumWidth) {
  auto* holder = new QWidget;
  auto* layout = new QHBoxLayout(holder);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  block->setMaximumWidth(maximumWidth);
  block->setSizePolicy(QSizePolicy::Expanding, block->sizePolicy().verticalPolicy());
  layout->addStretch(1);
  layout->addWidget(block, 1000);
  layout->addStretch(1);
  return holder;
}

QLabel* wrappedLabel(const QString& text, Qt::Alignment alignment) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(alignment);
  return label;
}

}  // namespace

GenerateButton::GenerateButton(QWidget* parent) : QPushButton(parent), indicator_(new BusyIndicator(this)) {
  installGenerateButtonAccessibility();
  setText(appText("Générer"));
  setAccessibleName(appText("Générer"));
  indicator_->hide();
}

void GenerateButton::setThinking(bool thinking) {
  if (thinking == thinking_) {
    return;
  }
  thinking_ = thinking;
  // The title gives way to the indicator; the button keeps the width of its title.
  setText(thinking ? QString() : appText("Générer"));
  indicator_->setVisible(thinking);
  updateGeometry();
  if (QAccessible::isActive()) {
    QAccessibleValueChangeEvent event(this, accessibleValue());
    QAccessible::updateAccessibility(&event);
  }
}

QString GenerateButton::accessibleValue() const { return thinking_ ? appText("En cours") : QString(); }

QSize GenerateButton::sizeHint() const {
  const QFontMetrics metrics(font());
  const int textWidth = metrics.horizontalAdvance(appText("Générer"));
  const QSize base = QPushButton::sizeHint();
  return {std::max(base.width(), textWidth + 2 * static_cast<int>(ZeltoSpacing::xLarge)), base.height()};
}

void GenerateButton::resizeEvent(QResizeEvent* event) {
  QPushButton::resizeEvent(event);
  const QSize side = indicator_->sizeHint();
  indicator_->setGeometry(QRect(QPoint((width() - side.width()) / 2, (height() - side.height()) / 2), side));
}

EmptyStateView::EmptyStateView(std::vector<Suggestion> suggestions, ConversationViewModel& conversation,
                               AssistantAvailability availability, AssistantEngine engine, QWidget* parent)
    : QWidget(parent),
      suggestions_(std::move(suggestions)),
      conversation_(conversation),
      availability_(availability),
      engine_(engine) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scrollArea_ = new QScrollArea(this);
  scrollArea_->setFrameShape(QFrame::NoFrame);
  scrollArea_->setWidgetResizable(true);
  scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The canvas painted by the view shows through the scroll area.
  scrollArea_->setAutoFillBackground(false);
  scrollArea_->viewport()->setAutoFillBackground(false);
  outer->addWidget(scrollArea_);

  auto* content = new AccessibleContainer;
  content->setAutoFillBackground(false);
  auto* stack = new QVBoxLayout(content);
  const int margin = static_cast<int>(ZeltoSpacing::xxLarge);
  stack->setContentsMargins(margin, margin, margin, margin);
  stack->setSpacing(static_cast<int>(ZeltoSpacing::xLarge));
  stack->addStretch(1);

  auto* illustration = new QLabel;
  illustration->setObjectName(QStringLiteral("zelto.illustration"));
  const int side = static_cast<int>(ZeltoLayout::illustrationSize);
  illustration->setPixmap(SymbolIcon::pixmap("cube.transparent", SystemColor::accent(), side, devicePixelRatioF()));
  illustration->setAlignment(Qt::AlignCenter);
  hideFromAccessibility(*illustration);
  stack->addWidget(illustration, 0, Qt::AlignHCenter);

  auto* heading = new QWidget;
  auto* headingStack = new QVBoxLayout(heading);
  headingStack->setContentsMargins(0, 0, 0, 0);
  headingStack->setSpacing(rowSpacing);
  title_ = wrappedLabel(appText("Décrivez l’objet dont vous avez besoin"), Qt::AlignHCenter);
  title_->setFont(Font::zeltoHero());
  description_ = wrappedLabel(QString(), Qt::AlignHCenter);
  setSecondaryForeground(*description_);
  headingStack->addWidget(title_);
  headingStack->addWidget(description_);
  stack->addWidget(centredBlock(heading, requestAreaWidth));

  stack->addWidget(centredBlock(buildRequestArea(), requestAreaWidth));
  stack->addWidget(centredBlock(buildChips(), chipsWidth));

  closingLine_ = wrappedLabel(appText("Ou choisissez un gabarit dans le catalogue"), Qt::AlignHCenter);
  closingLine_->setFont(Font::zeltoCaption());
  setSecondaryForeground(*closingLine_);
  stack->addWidget(closingLine_);
  stack->addStretch(1);
  scrollArea_->setWidget(content);

  connect(&conversation_, &ConversationViewModel::draftChanged, this, &EmptyStateView::refresh);
  connect(&conversation_, &ConversationViewModel::thinkingChanged, this, &EmptyStateView::refresh);
  connect(&conversation_, &ConversationViewModel::messagesChanged, this, &EmptyStateView::refreshStatus);
  connect(&AppearanceWatcher::instance(), &AppearanceWatcher::colorsChanged, this, [this, illustration] {
    illustration->setPixmap(SymbolIcon::pixmap("cube.transparent", SystemColor::accent(), side, devicePixelRatioF()));
    setSecondaryForeground(*description_);
    setSecondaryForeground(*closingLine_);
  });
  refresh();
}

QWidget* EmptyStateView::buildRequestArea() {
  auto* area = new QWidget;
  auto* areaStack = new QVBoxLayout(area);
  areaStack->setContentsMargins(0, 0, 0, 0);
  areaStack->setSpacing(rowSpacing);

  requestRow_ = new QWidget;
  auto* row = new QHBoxLayout(requestRow_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(rowSpacing);

  field_ = new QLineEdit;
  field_->setObjectName(QStringLiteral("zelto.prompt"));
  field_->setAccessibleName(appText("Description de l’objet"));
  field_->setPlaceholderText(appText("Une boîte pour 12 cartes SD avec un couvercle coulissant"));
  const int fieldHeight = field_->fontMetrics().height() + 2 * static_cast<int>(ZeltoSpacing::medium) + 2;
  field_->setMinimumHeight(fieldHeight);
  field_->setStyleSheet(QStringLiteral("QLineEdit { padding: %1px %2px; border: 1px solid palette(mid); "
                                       "border-radius: %3px; background: palette(alternate-base); }")
                            .arg(static_cast<int>(ZeltoSpacing::medium) - 2)
                            .arg(static_cast<int>(ZeltoSpacing::large))
                            .arg(fieldHeight / 2));
  connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) { conversation_.setDraft(text); });
  connect(field_, &QLineEdit::returnPressed, this, &EmptyStateView::submit);
  row->addWidget(field_, 1);

  generate_ = new GenerateButton;
  generate_->setObjectName(QStringLiteral("zelto.generate"));
  generate_->setMinimumHeight(fieldHeight);
  generate_->setDefault(false);
  generate_->setAutoDefault(false);
  const QColor accent = SystemColor::accent();
  generate_->setStyleSheet(
      QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: %2px; "
                     "padding: 0 %3px; font-weight: 600; }"
                     "QPushButton:disabled { background: palette(mid); color: palette(window); }")
          .arg(accent.name())
          .arg(fieldHeight / 2)
          .arg(static_cast<int>(ZeltoSpacing::xLarge)));
  connect(generate_, &QPushButton::clicked, this, &EmptyStateView::submit);
  row->addWidget(generate_);
  areaStack->addWidget(requestRow_);

  statusBadge_ = new StatusBadge(StatusLevel::info, QString());
  statusBadge_->setFont(Font::zeltoCaption());
  areaStack->addWidget(statusBadge_);
  retryButtons_ = new RetryButtons(conversation_, [this](AssistantEngine engine) { emit retryRequested(engine); });
  // The buttons show and hide themselves with the offer; this holder hides them while the
  // unavailable engine's explanation takes the place of the failure.
  auto* retryHolder = new QWidget;
  retryHolder->setObjectName(QStringLiteral("zelto.retryHolder"));
  auto* retryLayout = new QVBoxLayout(retryHolder);
  retryLayout->setContentsMargins(0, 0, 0, 0);
  retryLayout->addWidget(retryButtons_);
  areaStack->addWidget(retryHolder);
  return area;
}

QWidget* EmptyStateView::buildChips() {
  auto* chips = new QWidget;
  auto* flow = new FlowLayout(ZeltoSpacing::small, chips);
  flow->setContentsMargins(0, 0, 0, 0);
  for (const Suggestion& suggestion : suggestions_) {
    auto* chip = new SuggestionChip(QString::fromStdString(suggestion.title.string()),
                                    [this, suggestion] { emit suggestionChosen(suggestion); });
    flow->addWidget(chip);
    chips_.push_back(chip);
  }
  auto* browse = new SuggestionChip(appText("Parcourir les gabarits"), [this] { emit browseRequested(); });
  flow->addWidget(browse);
  chips_.push_back(browse);
  return chips;
}

QString EmptyStateView::descriptionText(AssistantEngine engine) {
  if (engine == AssistantEngine::onDevice) {
    return appText(
        "L’assistant choisit le gabarit et règle les dimensions. Vous ajustez ensuite avec les curseurs ou en "
        "continuant la conversation. Tout se passe sur votre ordinateur.");
  }
  return appText(
      "L’assistant choisit le gabarit et règle les dimensions. Vous ajustez ensuite avec les curseurs ou en "
      "continuant la conversation. Vos descriptions sont traitées par %1 ; les pièces sont calculées sur cet "
      "appareil.",
      QString::fromStdString(badge(engine)));
}

void EmptyStateView::setAvailability(AssistantAvailability availability) {
  availability_ = availability;
  refresh();
}

void EmptyStateView::setEngine(AssistantEngine engine) {
  engine_ = engine;
  refresh();
}

void EmptyStateView::setFocusRequest(bool requested) {
  if (!requested) {
    return;
  }
  if (isVisible()) {
    takeFocus();
  }
}

void EmptyStateView::submit() {
  if (isAvailable(availability_) && conversation_.canSend()) {
    emit generateRequested(conversation_.draft());
  }
}

void EmptyStateView::refresh() {
  description_->setText(descriptionText(engine_));
  if (field_->text() != conversation_.draft()) {
    field_->setText(conversation_.draft());
  }
  generate_->setThinking(conversation_.isThinking());
  generate_->setEnabled(conversation_.canSend());
  requestRow_->setEnabled(isAvailable(availability_));
  refreshStatus();
}

void EmptyStateView::refreshStatus() {
  QWidget* retryHolder = retryButtons_->parentWidget();
  if (const std::optional<std::string> reason = explanation(availability_)) {
    statusBadge_->setLevel(StatusLevel::info);
    statusBadge_->setText(QString::fromStdString(*reason));
    statusBadge_->show();
    retryHolder->hide();
    return;
  }
  const std::vector<ChatMessage>& messages = conversation_.messages();
  if (!messages.empty() && messages.back().role == ChatMessage::Role::error) {
    statusBadge_->setLevel(StatusLevel::warning);
    statusBadge_->setText(QString::fromStdString(messages.back().text));
    statusBadge_->show();
    retryHolder->show();
    return;
  }
  statusBadge_->hide();
  retryHolder->hide();
}

void EmptyStateView::takeFocus() {
  field_->setFocus(Qt::OtherFocusReason);
  emit focusRequestChanged(false);
}

void EmptyStateView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), RadialGradient::zeltoCanvas(QSizeF(size())));
}

void EmptyStateView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  takeFocus();
}

}  // namespace zelto
