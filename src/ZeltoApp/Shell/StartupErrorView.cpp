#include "ZeltoApp/Shell/StartupErrorView.hpp"

#include <QLabel>
#include <QVBoxLayout>

#include "ZeltoApp/Controls/WrittenText.hpp"
#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoDesignSystem/FontTokens.hpp"
#include "ZeltoDesignSystem/Palette.hpp"
#include "ZeltoDesignSystem/SymbolIcon.hpp"
#include "ZeltoDesignSystem/Tokens.hpp"

namespace zelto {

StartupErrorView::StartupErrorView(AppError error, QWidget* parent)
    : QWidget(parent), error_(std::move(error)), title_(new QLabel), description_(new QLabel) {
  auto* stack = new QVBoxLayout(this);
  const int margin = static_cast<int>(ZeltoSpacing::xxLarge);
  stack->setContentsMargins(margin, margin, margin, margin);
  stack->setSpacing(static_cast<int>(ZeltoSpacing::medium));
  stack->addStretch(1);

  auto* sign = new QLabel;
  sign->setObjectName(QStringLiteral("zelto.startupError.symbol"));
  const int side = static_cast<int>(ZeltoLayout::illustrationSize);
  sign->setPixmap(
      SymbolIcon::pixmap("exclamationmark.triangle", SystemColor::secondaryLabel(), side, devicePixelRatioF()));
  stack->addWidget(sign, 0, Qt::AlignHCenter);

  title_->setObjectName(QStringLiteral("zelto.startupError.title"));
  title_->setText(appText("Impossible d’ouvrir vos projets"));
  title_->setFont(Font::zeltoSectionTitle());
  title_->setAlignment(Qt::AlignCenter);
  stack->addWidget(title_);

  description_->setObjectName(QStringLiteral("zelto.startupError.description"));
  showAsWritten(*description_);
  description_->setText(error_.description());
  description_->setWordWrap(true);
  description_->setAlignment(Qt::AlignCenter);
  description_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QPalette palette = description_->palette();
  palette.setColor(QPalette::WindowText, SystemColor::secondaryLabel());
  description_->setPalette(palette);
  stack->addWidget(description_);
  stack->addStretch(1);
}

}  // namespace zelto
