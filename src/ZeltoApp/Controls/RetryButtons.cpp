#include "ZeltoApp/Controls/RetryButtons.hpp"

#include <algorithm>

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Core/ConversationViewModel.hpp"
#include "ZeltoDesignSystem/FontTokens.hpp"
#include "ZeltoDesignSystem/ForegroundStyle.hpp"
#include "ZeltoDesignSystem/Palette.hpp"
#include "ZeltoDesignSystem/SymbolIcon.hpp"

namespace zelto {

RetryButtons::RetryButtons(ConversationViewModel& conversation, RetryAction onRetry, QWidget* parent)
    : QWidget(parent), conversation_(conversation), onRetry_(std::move(onRetry)), layout_(new QVBoxLayout(this)) {
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(4);
  connect(&conversation_, &ConversationViewModel::retryEnginesChanged, this, &RetryButtons::refresh);
  refresh();
}

void RetryButtons::refresh() {
  // A retry usually clears the offer at once, from inside the clicked button's own signal.
  while (QLayoutItem* item = layout_->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
  buttons_.clear();
  note_ = nullptr;
  const std::vector<AssistantEngine> engines = conversation_.retryEngines();
  for (const AssistantEngine engine : engines) {
    auto* button = new QToolButton(this);
    const bool here = engine == AssistantEngine::onDevice;
    button->setText(here ? appText("Réessayer sur l’appareil")
                         : appText("Essayer avec %1", QString::fromStdString(badge(engine))));
    button->setIcon(SymbolIcon::named(here ? SymbolName("laptopcomputer") : SymbolName("cloud"),
                                      palette().color(QPalette::ButtonText)));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAttribute(Qt::WA_MacSmallSize);
    button->setObjectName(QStringLiteral("zelto.retry.") + QString::fromUtf8(rawValue(engine).data()));
    connect(button, &QToolButton::clicked, this, [this, engine] {
      if (onRetry_) onRetry_(engine);
    });
    layout_->addWidget(button, 0, Qt::AlignLeft);
    buttons_.push_back(button);
  }
  if (std::any_of(engines.begin(), engines.end(), [](AssistantEngine engine) { return isRemote(engine); })) {
    note_ = new QLabel(appText("La demande et la pièce en cours seront envoyées au moteur choisi."), this);
    note_->setWordWrap(true);
    note_->setFont(Font::zeltoCaption());
    setSecondaryForeground(*note_);
    layout_->addWidget(note_);
  }
  setVisible(!engines.empty());
}

}  // namespace zelto
