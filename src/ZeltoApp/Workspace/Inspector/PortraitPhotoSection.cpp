#include "ZeltoApp/Workspace/Inspector/PortraitPhotoSection.hpp"

#include <algorithm>
#include <span>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Photo/ImageIntake.hpp"
#include "ZeltoApp/Workspace/WorkspaceViewModel.hpp"
#include "ZeltoDesignSystem/FontTokens.hpp"
#include "ZeltoDesignSystem/ForegroundStyle.hpp"
#include "ZeltoDesignSystem/Palette.hpp"
#include "ZeltoDesignSystem/ParameterRow.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"
#include "ZeltoDesignSystem/SymbolIcon.hpp"
#include "ZeltoDesignSystem/Tokens.hpp"
#include "ZeltoTemplates/Home/SpiralPortrait.hpp"

namespace zelto {

namespace portraitPhotoSectionDetail {

QImage greyImage(const LuminanceGrid& grid) {
  const RgbaImage picture = grid.makeImage();
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgba.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4) {
    return {};
  }
  return QImage(picture.rgba.data(), picture.width, picture.height, static_cast<qsizetype>(picture.width) * 4,
                QImage::Format_RGBA8888)
      .copy();
}

std::optional<LuminanceGrid> reducedToGrid(const QByteArray& bytes) {
  try {
    return LuminanceGrid::fromImageData(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())));
  } catch (const LuminanceGrid::DecodingError&) {
    return std::nullopt;
  }
}

}  // namespace portraitPhotoSectionDetail

using namespace portraitPhotoSectionDetail;

PortraitThumbnail::PortraitThumbnail(LuminanceGrid image, ParameterValues values, QWidget* parent)
    : QWidget(parent), image_(std::move(image)), values_(std::move(values)), grey_(greyImage(image_)) {
  setAccessibleName(appText("Photo du portrait et cercle cadré"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PortraitThumbnail::setImage(LuminanceGrid image) {
  if (image == image_) return;
  image_ = std::move(image);
  grey_ = greyImage(image_);
  updateGeometry();
  update();
}

void PortraitThumbnail::setValues(ParameterValues values) {
  values_ = std::move(values);
  update();
}

double PortraitThumbnail::scale() const {
  return ZeltoLayout::photoThumbnailSize / static_cast<double>(std::max(image_.width(), image_.height()));
}

QSizeF PortraitThumbnail::thumbnailSize() const { return {scale() * image_.width(), scale() * image_.height()}; }

std::optional<QRectF> PortraitThumbnail::circleRect() const {
  const std::optional<SpiralPortrait::Framing> framing = SpiralPortrait::framing(values_, image_);
  if (!framing) return std::nullopt;
  const double s = scale();
  return QRectF(s * framing->x - s * framing->diameter / 2, s * framing->y - s * framing->diameter / 2,
                s * framing->diameter, s * framing->diameter);
}

QSize PortraitThumbnail::sizeHint() const { return thumbnailSize().toSize(); }

void PortraitThumbnail::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRectF frame(QPointF(0, 0), thumbnailSize());
  QPainterPath clip;
  clip.addRoundedRect(frame, ZeltoRadius::small, ZeltoRadius::small);
  painter.setClipPath(clip);
  if (!grey_.isNull()) painter.drawImage(frame, grey_);
  if (const std::optional<QRectF> circle = circleRect()) {
    // Drawn inside its frame: the pen's half width inwards.
    painter.setPen(QPen(SystemColor::accent(), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle->adjusted(1, 1, -1, -1));
  }
}

PortraitPhotoSection::PortraitPhotoSection(WorkspaceViewModel& workspace, LuminanceGrid image, QWidget* parent,
                                           ImageIntake::FileChooser chooser, Reduction reduction)
    : QWidget(parent), workspace_(workspace), reduction_(reduction ? std::move(reduction) : Reduction(reducedToGrid)) {
  intake_ = new ImageIntake(*this, std::move(chooser));
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(static_cast<int>(ZeltoSpacing::small));
  stack->addWidget(new PanelSectionHeader(appText("Photo"), this));

  auto* row = new QHBoxLayout();
  row->setSpacing(static_cast<int>(ZeltoSpacing::medium));
  thumbnail_ = new PortraitThumbnail(std::move(image), workspace.values(), this);
  row->addWidget(thumbnail_, 0, Qt::AlignTop);
  auto* buttons = new QVBoxLayout();
  buttons->setSpacing(static_cast<int>(ZeltoSpacing::small));
  QPushButton* choosePhoto = intakeButton(appText("Choisir une photo"), "photo.on.rectangle", this);
  QPushButton* openImage = intakeButton(appText("Ouvrir une image…"), "folder", this);
  buttons->addWidget(choosePhoto, 0, Qt::AlignLeft);
  buttons->addWidget(openImage, 0, Qt::AlignLeft);
  spinner_ = new QProgressBar(this);
  spinner_->setRange(0, 0);
  spinner_->setTextVisible(false);
  spinner_->setMaximumWidth(80);
  spinner_->setVisible(false);
  buttons->addWidget(spinner_, 0, Qt::AlignLeft);
  buttons->addStretch(1);
  row->addLayout(buttons, 1);
  stack->addLayout(row);

  auto* note = new QLabel(
      appText("La photo reste sur cet appareil : seules ses nuances de gris sont gardées avec le projet."), this);
  note->setWordWrap(true);
  note->setFont(Font::zeltoCaption());
  note->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
  setSecondaryForeground(*note);
  stack->addWidget(note);

  badge_ = new StatusBadge(StatusLevel::blocking, appText("Cette image ne peut pas être lue."), this);
  badge_->setFont(Font::zeltoCaption());
  badge_->setVisible(false);
  stack->addWidget(badge_);

  connect(choosePhoto, &QPushButton::clicked, intake_, &ImageIntake::choosePhoto);
  connect(openImage, &QPushButton::clicked, intake_, &ImageIntake::openImage);
  connect(intake_, &ImageIntake::received, this, [this](const QByteArray& bytes) { load(bytes); });
  connect(intake_, &ImageIntake::unreadable, this, [this] { load(std::nullopt); });
  connect(&workspace_, &WorkspaceViewModel::valuesChanged, this,
          [this] { thumbnail_->setValues(workspace_.values()); });
  // The workspace rebinds its template to each new photo.
  connect(&workspace_, &WorkspaceViewModel::templateChanged, this, [this] {
    if (const auto& descriptor = workspace_.templateDescriptor(); descriptor && descriptor->image()) {
      thumbnail_->setImage(*descriptor->image());
    }
  });
}

void PortraitPhotoSection::load(std::optional<QByteArray> data) {
  const std::uint64_t serial = ++serial_;
  setIsLoading(true);
  if (!data) {
    setIsUnreadable(true);
    setIsLoading(false);
    return;
  }
  QPointer<PortraitPhotoSection> self(this);
  QtConcurrent::run([reduction = reduction_, bytes = std::move(*data)] {
    try {
      return reduction(bytes);
    } catch (const std::exception&) {
      // Out of memory while reducing counts as a photo that cannot be read.
      return std::optional<LuminanceGrid>();
    }
  }).then(this, [self, serial](std::optional<LuminanceGrid> grid) {
    // A photo chosen later supersedes this one, whichever finishes first.
    if (!self || serial != self->serial_) return;
    if (!grid) {
      self->setIsUnreadable(true);
      self->setIsLoading(false);
      return;
    }
    self->setIsUnreadable(false);
    self->workspace_.applyImage(*grid);
    self->setIsLoading(false);
  });
}

void PortraitPhotoSection::setIsLoading(bool loading) {
  if (loading == isLoading_) return;
  isLoading_ = loading;
  spinner_->setVisible(loading);
  emit isLoadingChanged();
}

void PortraitPhotoSection::setIsUnreadable(bool unreadable) {
  if (unreadable == isUnreadable_) return;
  isUnreadable_ = unreadable;
  badge_->setVisible(unreadable);
  emit isUnreadableChanged();
}

}  // namespace zelto
