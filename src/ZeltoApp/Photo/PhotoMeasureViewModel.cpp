#include "ZeltoApp/Photo/PhotoMeasureViewModel.hpp"

#include <exception>
#include <span>

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include "ZeltoApp/Photo/OpenCvPhotoDetectors.hpp"
#include "ZeltoApp/Photo/UprightThumbnail.hpp"

namespace zelto {

namespace photoMeasureViewModelDetail {

using Working = std::shared_ptr<const RgbaImage>;

// The working image as the sheet draws it, sharing its pixels: a read-only buffer that the image
// releases with its last copy.
QImage shownImage(const Working& working) {
  auto* keeper = new Working(working);
  return QImage(
      working->rgba.data(), working->width, working->height, static_cast<qsizetype>(working->width) * 4,
      QImage::Format_RGBA8888, [](void* held) { delete static_cast<Working*>(held); }, keeper);
}

PhotoMeasureViewModel::State measured(const PhotoMeasurer& measurer, const RgbaImage& image,
                                      const PhotoDetectors& detectors) {
  try {
    return PhotoMeasureViewModel::State::measured(measurer.measure(image, detectors));
  } catch (const PhotoMeasureError& error) {
    return PhotoMeasureViewModel::State::failed(error);
  } catch (const std::exception&) {
    // Out of memory in the analysis, or anything else it could not do with these pixels: the
    // photo cannot be worked on, which the user is told as for a file that cannot be read.
    return PhotoMeasureViewModel::State::unreadable();
  }
}

}  // namespace photoMeasureViewModelDetail

using namespace photoMeasureViewModelDetail;

PhotoMeasureViewModel::PhotoMeasureViewModel(QObject* parent)
    : PhotoMeasureViewModel(std::make_shared<OpenCvPhotoDetectors>(), parent) {}

PhotoMeasureViewModel::PhotoMeasureViewModel(std::shared_ptr<const PhotoDetectors> detectors, QObject* parent)
    : QObject(parent), detectors_(std::move(detectors)) {}

PhotoMeasureViewModel::~PhotoMeasureViewModel() = default;

void PhotoMeasureViewModel::setImage(const QImage& image) {
  // Two null images are the same absence of a photo.
  if (image.cacheKey() == image_.cacheKey() || (image.isNull() && image_.isNull())) return;
  image_ = image;
  emit imageChanged();
}

void PhotoMeasureViewModel::setState(State state) {
  if (state == state_) return;
  state_ = std::move(state);
  emit stateChanged();
}

void PhotoMeasureViewModel::setThickness(double thickness) {
  if (thickness == measures_.thickness) return;
  measures_.thickness = thickness;
  emit thicknessChanged();
}

void PhotoMeasureViewModel::setDepth(double depth) {
  if (depth == measures_.depth) return;
  measures_.depth = depth;
  emit depthChanged();
}

void PhotoMeasureViewModel::setClearance(double clearance) {
  if (clearance == measures_.clearance) return;
  measures_.clearance = clearance;
  emit clearanceChanged();
}

std::optional<RgbaImage> PhotoMeasureViewModel::thumbnail(const QByteArray& bytes) {
  const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                           static_cast<std::size_t>(bytes.size()));
  return uprightThumbnail(data, workingImageSide);
}

void PhotoMeasureViewModel::load(const QByteArray& bytes) {
  const std::uint64_t serial = ++serial_;
  QPointer<PhotoMeasureViewModel> self(this);
  QtConcurrent::run([bytes]() -> Working {
    try {
      std::optional<RgbaImage> working = thumbnail(bytes);
      return working ? std::make_shared<const RgbaImage>(std::move(*working)) : nullptr;
    } catch (const std::exception&) {
      return nullptr;  // out of memory: a photo that cannot be worked on
    }
  }).then(this, [self, serial](Working working) {
    if (!self || serial != self->serial_) return;  // a later photo was brought in meanwhile
    if (!working) {
      self->setState(State::unreadable());
      return;
    }
    self->setImage(shownImage(working));
    self->setState(State::measuring());
    self->measure(std::move(working), serial);
  });
}

void PhotoMeasureViewModel::measure(Working working, std::uint64_t serial) {
  QPointer<PhotoMeasureViewModel> self(this);
  QtConcurrent::run([working, detectors = detectors_, measurer = measurer_] {
    return measured(measurer, *working, *detectors);
  }).then(this, [self, serial](State state) {
    if (!self || serial != self->serial_) return;
    self->setState(std::move(state));
  });
}

void PhotoMeasureViewModel::showUnreadable() {
  ++serial_;
  setImage(QImage());
  setState(State::unreadable());
}

std::optional<MeasuredDesign> PhotoMeasureViewModel::design(PhotoDesignKind kind) const {
  const PhotoMeasurement* measurement = state_.measurement();
  if (!measurement) return std::nullopt;
  return measuredDesign(kind, *measurement, measures_);
}

}  // namespace zelto
