#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <QUuid>

#include "ZeltoApp/Outlines/OutlineSolidModel.hpp"
#include "ZeltoImport/Images/InkImage.hpp"
#include "ZeltoImport/Tracing/TraceSettings.hpp"
#include "ZeltoImport/Tracing/TracedImage.hpp"
#include "ZeltoTemplates/Recipes/Recipe.hpp"

namespace zelto {

// The state behind the image outline sheet: a picture, the settings it is traced with, the latest
// trace, and the size and solid its contours become. Confined to the main thread; each observed
// field has its own change signal, which fires only when the value really changed.
//
// The first trace runs in the constructor. Later ones run on one worker thread, one at a time: a
// change made while a trace runs waits for it, replacing any change still waiting, and a finished
// trace is applied only while its settings are still the model's, so a burst of changes costs at
// most two traces beyond the one running and only the latest settings' trace is ever shown. The
// previous trace stays shown meanwhile. The worker holds the model weakly: make it with
// std::make_shared, or later traces have nowhere to go; releasing the model drops a running
// trace's result.
class ImageOutlineViewModel : public OutlineSolidModel, public std::enable_shared_from_this<ImageOutlineViewModel> {
  Q_OBJECT

 public:
  enum class Side { width, height };
  static constexpr std::array<Side, 2> allSides = {Side::width, Side::height};

  // Traces a picture; called on the worker thread with copies the model does not touch.
  using Tracer = std::function<TracedImage(const InkImage&, const TraceSettings&)>;

  // Decodes and traces the picture. Throws the ProfileImportError of InkImage::decode; a failed
  // trace does not throw, it shows in `traceFailure`.
  ImageOutlineViewModel(QString title, const QByteArray& data, QObject* parent = nullptr);
  // The same with another tracer, which must allow calls from any thread.
  ImageOutlineViewModel(QString title, const QByteArray& data, Tracer tracer, QObject* parent = nullptr);
  ~ImageOutlineViewModel() override;

  const QUuid& id() const { return id_; }
  const QString& title() const { return title_; }
  const InkImage& image() const { return *image_; }
  // The picture as the sheet shows it, pixel for pixel over `image`; null when none could be made.
  const QImage& preview() const { return preview_; }

  const TraceSettings& settings() const { return settings_; }
  const std::optional<TracedImage>& traced() const { return traced_; }
  const std::optional<QString>& traceFailure() const { return traceFailure_; }
  Side side() const { return side_; }
  double size() const { return size_; }
  // Whether the trace of the current settings is still to come.
  bool isTracing() const { return tracing_; }

  // Traces again unless equal to the current settings. A change of channel or inversion replaces
  // the threshold by the Otsu threshold of the new ink.
  void setSettings(TraceSettings settings);
  void setSide(Side side);
  void setSize(double size);

  // Nothing, and no change, without a trace or while `failure` is set.
  std::optional<Recipe> formRecipe() override;

  // A trace's result: the contours, or the French text of why there are none.
  using TraceOutcome = std::variant<TracedImage, QString>;

 signals:
  void settingsChanged();
  void tracedChanged();
  void traceFailureChanged();
  void sideChanged();
  void sizeChanged();
  void tracingChanged();

 private:
  struct TraceQueue;

  void retrace();
  void applyTrace(const TraceSettings& settings, TraceOutcome outcome);
  void showTrace(TraceOutcome outcome);
  void setTracing(bool tracing);

  QUuid id_ = QUuid::createUuid();
  QString title_;
  std::shared_ptr<const InkImage> image_;
  QImage preview_;
  Tracer tracer_;
  std::shared_ptr<TraceQueue> queue_;
  TraceSettings settings_;
  std::optional<TracedImage> traced_;
  std::optional<QString> traceFailure_;
  Side side_ = Side::width;
  double size_ = 50;
  bool tracing_ = false;
};

}  // namespace zelto
