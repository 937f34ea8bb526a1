#include "ZeltoApp/Outlines/ImageOutlineSheet.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Outlines/ImportValueRow.hpp"
#include "ZeltoApp/Outlines/SegmentedPicker.hpp"
#include "ZeltoDesignSystem/ForegroundStyle.hpp"
#include "ZeltoDesignSystem/Palette.hpp"
#include "ZeltoDesignSystem/RoundedPicture.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"
#include "ZeltoDesignSystem/Tokens.hpp"

namespace zelto {

namespace imageOutlineSheetDetail {

using Side = ImageOutlineViewModel::Side;
using Channel = TraceSettings::Channel;

QSlider* fractionSlider(const QString& name, QWidget* parent) {
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setRange(0, ImageOutlineSheet::sliderSteps);
  slider->setTracking(true);
  slider->setAccessibleName(name);
  slider->setMinimumWidth(220);
  return slider;
}

QCheckBox* toggle(const QString& name, QWidget* parent) {
  auto* box = new QCheckBox(parent);
  box->setAccessibleName(name);
  return box;
}

double fractionOf(int position, double lowest, double highest) {
  return lowest + (highest - lowest) * position / ImageOutlineSheet::sliderSteps;
}

int positionOf(double fraction, double lowest, double highest) {
  const double share = (fraction - lowest) / (highest - lowest);
  return std::clamp(static_cast<int>(std::lround(share * ImageOutlineSheet::sliderSteps)), 0,
                    ImageOutlineSheet::sliderSteps);
}

}  // namespace imageOutlineSheetDetail

using namespace imageOutlineSheetDetail;

// The preview.

TracePreview::TracePreview(const QImage& image, QWidget* parent) : QWidget(parent), image_(image) {
  setAccessibleName(appText("Image et contour proposé"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  setMaximumHeight(static_cast<int>(ZeltoLayout::tracePreviewHeight));
}

void TracePreview::setTraced(std::optional<TracedImage> traced) {
  traced_ = std::move(traced);
  update();
}

QRectF TracePreview::imageRect() const {
  if (image_.isNull()) return {};
  const QSizeF fitted = QSizeF(image_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
  return QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

int TracePreview::heightForWidth(int width) const {
  if (image_.isNull()) return 0;
  const double natural = static_cast<double>(width) * image_.height() / image_.width();
  return static_cast<int>(std::lround(std::min(natural, ZeltoLayout::tracePreviewHeight)));
}

QSize TracePreview::sizeHint() const {
  const int width = static_cast<int>(ZeltoLayout::exportSheetWidth - 2 * ZeltoSpacing::xLarge);
  return {width, heightForWidth(width)};
}

void TracePreview::paintEvent(QPaintEvent*) {
  const QRectF rect = imageRect();
  if (rect.isEmpty()) return;
  QPainter painter(this);
  picture_.paint(painter, rect, image_, devicePixelRatioF());
  if (!traced_ || traced_->width <= 0 || traced_->height <= 0) return;
  // One factor per axis: the traced pixels and the picture share their grid.
  const double horizontal = rect.width() / traced_->width;
  const double vertical = rect.height() / traced_->height;
  QPainterPath path;
  for (const std::vector<PlanePoint>& contour : traced_->contours) {
    if (contour.empty()) continue;
    path.moveTo(rect.left() + contour.front().x * horizontal, rect.top() + contour.front().y * vertical);
    for (std::size_t index = 1; index < contour.size(); ++index) {
      path.lineTo(rect.left() + contour[index].x * horizontal, rect.top() + contour[index].y * vertical);
    }
    path.closeSubpath();
  }
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(SystemColor::accent(), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(path);
}

// The sheet.

ImageOutlineSheet::ImageOutlineSheet(std::shared_ptr<ImageOutlineViewModel> model, ImportHandler onImport,
                                     QWidget* parent)
    : OutlineSheet(appText("Détourer « %1 »", model->title()), *model, std::move(onImport),
                   QFormLayout::ExpandingFieldsGrow, parent),
      model_(std::move(model)) {
  QLabel* guide = makeSecondaryCaption(this);
  guide->setText(
      appText("Le contour proposé est tracé en couleur sur l’image. Réglez le seuil jusqu’à ce qu’il "
              "suive la forme voulue."));
  header().addWidget(guide);

  if (!model_->preview().isNull()) {
    preview_ = new TracePreview(model_->preview(), this);
    column().addWidget(preview_);
  }
  count_ = makeSecondaryCaption(this);
  column().addWidget(count_);
  traceBadge_ = new StatusBadge(StatusLevel::blocking, QString(), this);
  column().addWidget(traceBadge_);

  channelPicker_ = new SegmentedPicker(appText("Détourer selon"), this);
  channelPicker_->addSegment(appText("Transparence"), static_cast<int>(Channel::opacity));
  channelPicker_->addSegment(appText("Luminosité"), static_cast<int>(Channel::luminance));
  form().addRow(appText("Détourer selon"), channelPicker_);
  form().setRowVisible(channelPicker_, model_->image().opacity().has_value());
  threshold_ = fractionSlider(appText("Seuil"), this);
  form().addRow(appText("Seuil"), threshold_);
  inverted_ = toggle(appText("Motif clair sur fond foncé"), this);
  form().addRow(appText("Motif clair sur fond foncé"), inverted_);
  holes_ = toggle(appText("Garder les contours intérieurs (trous)"), this);
  form().addRow(appText("Garder les contours intérieurs (trous)"), holes_);
  speck_ = fractionSlider(appText("Ignorer les petites taches"), this);
  form().addRow(appText("Ignorer les petites taches"), speck_);
  sidePicker_ = new SegmentedPicker(appText("Taille imposée"), this);
  sidePicker_->addSegment(appText("Largeur"), static_cast<int>(Side::width));
  sidePicker_->addSegment(appText("Hauteur"), static_cast<int>(Side::height));
  form().addRow(appText("Taille imposée"), sidePicker_);
  ImageOutlineViewModel* raw = model_.get();
  sizeRow_ = new ImportValueRow(
      appText("Taille"), [raw] { return raw->size(); }, [raw](double value) { raw->setSize(value); }, {1, 300},
      appText("mm"), this);
  form().addRow(sizeRow_->title(), sizeRow_);
  finishForm();

  connect(channelPicker_, &SegmentedPicker::picked, this, [this](int value) {
    changeSettings([value](TraceSettings& settings) { settings.channel = static_cast<Channel>(value); });
  });
  connect(threshold_, &QSlider::valueChanged, this, [this](int position) {
    const ClosedRange<double> range = TraceSettings::thresholdRange;
    changeSettings([&](TraceSettings& settings) {
      settings.threshold = fractionOf(position, range.lowerBound, range.upperBound);
    });
  });
  connect(inverted_, &QCheckBox::toggled, this,
          [this](bool on) { changeSettings([on](TraceSettings& settings) { settings.inverted = on; }); });
  connect(holes_, &QCheckBox::toggled, this,
          [this](bool on) { changeSettings([on](TraceSettings& settings) { settings.keepsHoles = on; }); });
  connect(speck_, &QSlider::valueChanged, this, [this](int position) {
    changeSettings(
        [position](TraceSettings& settings) { settings.minimumArea = fractionOf(position, 0, largestMinimumArea); });
  });
  connect(sidePicker_, &SegmentedPicker::picked, this,
          [this](int value) { model_->setSide(static_cast<Side>(value)); });
  for (auto changed : {&ImageOutlineViewModel::settingsChanged, &ImageOutlineViewModel::sideChanged,
                       &ImageOutlineViewModel::sizeChanged}) {
    connect(raw, changed, this, [this] {
      noteChange();
      showModel();
    });
  }
  for (auto changed : {&ImageOutlineViewModel::tracedChanged, &ImageOutlineViewModel::traceFailureChanged}) {
    connect(raw, changed, this, [this] {
      noteChange();
      showTrace();
    });
  }
  connect(this, &OutlineSheet::solidChanged, this, &ImageOutlineSheet::showModel);
  connect(this, &OutlineSheet::importingChanged, this, &ImageOutlineSheet::showModel);
  showTrace();
  showModel();
}

ImageOutlineSheet::~ImageOutlineSheet() = default;

QString ImageOutlineSheet::speckToolTip(double minimumArea, const QLocale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale icuLocale(locale.name().toStdString().c_str());
  const icu::number::FormattedNumber formatted = icu::number::NumberFormatter::withLocale(icuLocale)
                                                     .unit(icu::NoUnit::percent())
                                                     .scale(icu::number::Scale::powerOfTen(2))
                                                     .precision(icu::number::Precision::minMaxFraction(0, 1))
                                                     .formatDouble(minimumArea, status);
  std::string share;
  formatted.toString(status).toUTF8String(share);
  if (U_FAILURE(status)) share = std::to_string(minimumArea * 100) + " %";
  return appText("Taches de moins de %1 de l’image", QString::fromStdString(share));
}

bool ImageOutlineSheet::event(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) speck_->setToolTip(speckToolTip(model_->settings().minimumArea));
  return OutlineSheet::event(event);
}

void ImageOutlineSheet::changeSettings(const std::function<void(TraceSettings&)>& change) {
  TraceSettings settings = model_->settings();
  change(settings);
  model_->setSettings(settings);
}

void ImageOutlineSheet::showModel() {
  const TraceSettings& settings = model_->settings();
  {
    const QSignalBlocker blockThreshold(threshold_);
    const QSignalBlocker blockInverted(inverted_);
    const QSignalBlocker blockHoles(holes_);
    const QSignalBlocker blockSpeck(speck_);
    const ClosedRange<double> range = TraceSettings::thresholdRange;
    threshold_->setValue(positionOf(settings.threshold, range.lowerBound, range.upperBound));
    inverted_->setChecked(settings.inverted);
    holes_->setChecked(settings.keepsHoles);
    speck_->setValue(positionOf(settings.minimumArea, 0, largestMinimumArea));
  }
  channelPicker_->setValue(static_cast<int>(settings.channel));
  form().setRowVisible(inverted_, settings.channel == Channel::luminance);
  speck_->setToolTip(speckToolTip(settings.minimumArea));
  sidePicker_->setValue(static_cast<int>(model_->side()));
  sizeRow_->refresh();
  showSolid(appText("Le contour tourne autour de son bord gauche ; la pièce repose sur le "
                    "plateau."),
            model_->traced().has_value());
}

void ImageOutlineSheet::showTrace() {
  const std::optional<TracedImage>& traced = model_->traced();
  const std::optional<QString>& traceFailure = model_->traceFailure();
  if (preview_) preview_->setTraced(traced);
  traceBadge_->setVisible(traceFailure.has_value());
  if (traceFailure) traceBadge_->setText(*traceFailure);
  count_->setVisible(!traceFailure && traced);
  if (traced)
    count_->setText(appText("Contours : %1", QString::number(static_cast<qlonglong>(traced->contours.size()))));
  enableImport(traced.has_value());
}

}  // namespace zelto
