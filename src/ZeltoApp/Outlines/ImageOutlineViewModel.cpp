#include "ZeltoApp/Outlines/ImageOutlineViewModel.hpp"

#include <cstdint>
#include <mutex>
#include <span>
#include <utility>

#include <QCoreApplication>
#include <QThreadPool>

#include "ZeltoApp/Photo/UprightThumbnail.hpp"
#include "ZeltoImport/ProfileImportError.hpp"
#include "ZeltoImport/Tracing/ImageTracer.hpp"

namespace zelto {

namespace imageOutlineViewModelDetail {

std::span<const std::uint8_t> bytesOf(const QByteArray& data) {
  return {reinterpret_cast<const std::uint8_t*>(data.constData()), static_cast<std::size_t>(data.size())};
}

QImage previewOf(const QByteArray& data) {
  const std::optional<RgbaImage> thumbnail = uprightThumbnail(bytesOf(data), InkImage::maximumSide);
  if (!thumbnail) return {};
  const QImage shared(thumbnail->rgba.data(), thumbnail->width, thumbnail->height,
                      static_cast<qsizetype>(thumbnail->width) * 4, QImage::Format_RGBA8888);
  return shared.copy();
}

ImageOutlineViewModel::TraceOutcome traceOutcome(const ImageOutlineViewModel::Tracer& tracer, const InkImage& image,
                                                 const TraceSettings& settings) {
  try {
    return tracer(image, settings);
  } catch (const ProfileImportError& error) {
    return QString::fromStdString(error.errorDescription());
  }
}

}  // namespace imageOutlineViewModelDetail

using namespace imageOutlineViewModelDetail;

// The one trace that runs and the one that waits, shared with the worker so that it outlives the
// model while a trace finishes.
struct ImageOutlineViewModel::TraceQueue {
  struct Job {
    std::shared_ptr<const InkImage> image;
    TraceSettings settings;
  };

  std::mutex mutex;
  bool running = false;
  std::optional<Job> waiting;
};

ImageOutlineViewModel::ImageOutlineViewModel(QString title, const QByteArray& data, QObject* parent)
    : ImageOutlineViewModel(std::move(title), data, &ImageTracer::trace, parent) {}

ImageOutlineViewModel::ImageOutlineViewModel(QString title, const QByteArray& data, Tracer tracer, QObject* parent)
    : OutlineSolidModel(parent),
      title_(std::move(title)),
      image_(std::make_shared<const InkImage>(InkImage::decode(bytesOf(data)))),
      preview_(previewOf(data)),
      tracer_(std::move(tracer)),
      queue_(std::make_shared<TraceQueue>()),
      settings_(ImageTracer::suggestedSettings(*image_)) {
  setSide(image_->width() < image_->height() ? Side::height : Side::width);
  showTrace(traceOutcome(tracer_, *image_, settings_));
}

ImageOutlineViewModel::~ImageOutlineViewModel() = default;

void ImageOutlineViewModel::setSettings(TraceSettings settings) {
  if (settings == settings_) return;
  if (settings.channel != settings_.channel || settings.inverted != settings_.inverted) {
    settings.threshold = ImageTracer::otsuThreshold(ImageTracer::ink(*image_, settings.channel, settings.inverted));
  }
  if (settings == settings_) return;
  settings_ = settings;
  emit settingsChanged();
  retrace();
}

void ImageOutlineViewModel::setSide(Side side) {
  if (assignChoice(side_, side)) emit sideChanged();
}

void ImageOutlineViewModel::setSize(double size) {
  if (assignChoice(size_, size)) emit sizeChanged();
}

std::optional<Recipe> ImageOutlineViewModel::formRecipe() {
  if (!traced_ || failure()) return std::nullopt;
  const Profile2D profile =
      side_ == Side::width ? traced_->profile(size_, std::nullopt) : traced_->profile(std::nullopt, size_);
  // The revolution turns the trace about its left edge, as the trace already lies on the origin.
  OutlineRecipe::Formed formed =
      OutlineRecipe::form(title_, operation(), OutlineRecipe::centredOnOrigin(profile), profile, height(), angle());
  if (!formed.recipe) setFailure(formed.failure);
  return std::move(formed.recipe);
}

void ImageOutlineViewModel::retrace() {
  setFailure(std::nullopt);
  setTracing(true);
  TraceQueue::Job job{image_, settings_};
  {
    const std::lock_guard lock(queue_->mutex);
    if (queue_->running) {
      queue_->waiting = std::move(job);
      return;
    }
    queue_->running = true;
  }
  QThreadPool::globalInstance()->start(
      [queue = queue_, tracer = tracer_, model = weak_from_this(), job = std::move(job)]() mutable {
        while (true) {
          TraceOutcome outcome = traceOutcome(tracer, *job.image, job.settings);
          QMetaObject::invokeMethod(
              QCoreApplication::instance(),
              [model, settings = job.settings, outcome = std::move(outcome)]() mutable {
                if (const std::shared_ptr<ImageOutlineViewModel> alive = model.lock()) {
                  alive->applyTrace(settings, std::move(outcome));
                }
              },
              Qt::QueuedConnection);
          const std::lock_guard lock(queue->mutex);
          if (!queue->waiting) {
            queue->running = false;
            return;
          }
          job = std::move(*queue->waiting);
          queue->waiting.reset();
        }
      });
}

void ImageOutlineViewModel::applyTrace(const TraceSettings& settings, TraceOutcome outcome) {
  // A trace of settings that have changed since is superseded by the trace of the new ones.
  if (settings != settings_) return;
  showTrace(std::move(outcome));
  setTracing(false);
}

void ImageOutlineViewModel::showTrace(TraceOutcome outcome) {
  std::optional<TracedImage> traced;
  std::optional<QString> failure;
  if (auto* image = std::get_if<TracedImage>(&outcome)) {
    traced = std::move(*image);
  } else {
    failure = std::get<QString>(std::move(outcome));
  }
  if (traced != traced_) {
    traced_ = std::move(traced);
    emit tracedChanged();
  }
  if (failure != traceFailure_) {
    traceFailure_ = std::move(failure);
    emit traceFailureChanged();
  }
}

void ImageOutlineViewModel::setTracing(bool tracing) {
  if (tracing == tracing_) return;
  tracing_ = tracing;
  emit tracingChanged();
}

}  // namespace zelto
