#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>

#include <QByteArray>
#include <QImage>
#include <QObject>

#include "ZeltoApp/Photo/PhotoDesigns.hpp"
#include "ZeltoApp/Photo/PhotoDetectors.hpp"
#include "ZeltoApp/Photo/PhotoMeasurer.hpp"

namespace zelto {

// The state behind the photo measuring sheet: the working image of the photo last brought in, the
// measurement of the object beside the card in it, and the three measures the user sets for the
// designs. Confined to the main thread; each field has its own change signal, which fires only
// when the value really changed. The working image and the measurement are made off the main
// thread; of several loads running at once only the latest one writes its outcome.
class PhotoMeasureViewModel : public QObject {
  Q_OBJECT

 public:
  class State {
   public:
    enum class Case {
      measured,    // the last measurement succeeded
      failed,      // the last measurement failed: no card, or no object
      empty,       // nothing loaded yet
      measuring,   // a measurement is running
      unreadable,  // the last bytes received cannot be read as an image
    };

    static State measured(PhotoMeasurement measurement) { return State(std::move(measurement)); }
    static State failed(PhotoMeasureError error) { return State(error); }
    static State empty() { return State(Case::empty); }
    static State measuring() { return State(Case::measuring); }
    static State unreadable() { return State(Case::unreadable); }

    Case stateCase() const { return case_; }
    const PhotoMeasurement* measurement() const { return std::get_if<PhotoMeasurement>(&payload_); }
    const PhotoMeasureError* error() const { return std::get_if<PhotoMeasureError>(&payload_); }

    friend bool operator==(const State&, const State&) = default;

   private:
    explicit State(Case stateCase) : case_(stateCase) {}
    explicit State(PhotoMeasurement measurement) : case_(Case::measured), payload_(std::move(measurement)) {}
    explicit State(PhotoMeasureError error) : case_(Case::failed), payload_(error) {}

    Case case_;
    std::variant<std::monostate, PhotoMeasurement, PhotoMeasureError> payload_;
  };

  // The longer side of the working image, in pixels.
  static constexpr int workingImageSide = 3000;
  // The tolerance the measured outline is first simplified with, in millimetres.
  static constexpr double outlineSimplification = 0.3;

  // Measures with the OpenCV detectors.
  explicit PhotoMeasureViewModel(QObject* parent = nullptr);
  // Measures with `detectors`, which must allow calls from any thread.
  explicit PhotoMeasureViewModel(std::shared_ptr<const PhotoDetectors> detectors, QObject* parent = nullptr);
  ~PhotoMeasureViewModel() override;

  // The working image last loaded; a null image when there is none.
  const QImage& image() const { return image_; }
  const State& state() const { return state_; }
  double thickness() const { return measures_.thickness; }
  double depth() const { return measures_.depth; }
  double clearance() const { return measures_.clearance; }
  const PhotoMeasurer& measurer() const { return measurer_; }

  void setImage(const QImage& image);
  void setState(State state);
  // The measures are not clamped here: the sheet's steppers keep them in range.
  void setThickness(double thickness);
  void setDepth(double depth);
  void setClearance(double clearance);

  // Makes the working image of the photo off the main thread, shows it and measures it, also off
  // the main thread. Bytes that are not an image leave the photo shown and make the state
  // `unreadable`. A later load, or `showUnreadable`, supersedes this one: its outcome is dropped.
  void load(const QByteArray& bytes);
  // What the sheet does when it cannot even read a file: no photo, state `unreadable`. Loads still
  // running are superseded.
  void showUnreadable();

  // The working image of the bytes (upright, at most `workingImageSide` on its longer side), or
  // nothing when they are not a readable PNG or JPEG.
  static std::optional<RgbaImage> thumbnail(const QByteArray& bytes);

  // The design of that kind from the measurement and the current measures; nothing unless the
  // state is `measured`.
  std::optional<MeasuredDesign> design(PhotoDesignKind kind) const;

 signals:
  void imageChanged();
  void stateChanged();
  void thicknessChanged();
  void depthChanged();
  void clearanceChanged();

 private:
  void measure(std::shared_ptr<const RgbaImage> working, std::uint64_t serial);

  QImage image_;
  State state_ = State::empty();
  PhotoDesignMeasures measures_;
  PhotoMeasurer measurer_{outlineSimplification};
  std::shared_ptr<const PhotoDetectors> detectors_;
  // Each load takes the next serial; only the load holding the latest one may write.
  std::uint64_t serial_ = 0;
};

}  // namespace zelto
