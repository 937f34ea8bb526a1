#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QImage>
#include <QLocale>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include "ZeltoApp/Core/DisplayUnit.hpp"
#include "ZeltoApp/Photo/PhotoDesigns.hpp"
#include "ZeltoApp/Photo/PhotoMeasureViewModel.hpp"
#include "ZeltoDesignSystem/RoundedPicture.hpp"

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace zelto {

class ImageIntake;
class PanelSectionHeader;
class StatusBadge;
class UserDefaults;

// A length of the measurement or of a measure: millimetres with up to 1 fraction digit, or inches
// with up to 3, in the locale's digits, then " mm" or " in".
QString photoLengthText(double millimeters, DisplayUnit unit, const QLocale& locale = QLocale());
// "Surface 46,2 cm², à environ 0,5 mm près selon la photo.": always square centimetres, one digit.
QString photoSurfaceText(double squareMillimeters, const QLocale& locale = QLocale());

// The photo with the detected card and the object's outline drawn over it, fitted into its width
// and its height limit with its proportions kept and clipped to rounded corners.
class PhotoPreview : public QWidget {
  Q_OBJECT

 public:
  explicit PhotoPreview(QWidget* parent = nullptr);

  void setPhoto(const QImage& image, std::optional<PhotoMeasurement> measurement);
  const QImage& image() const { return image_; }
  const std::optional<PhotoMeasurement>& measurement() const { return measurement_; }
  // Where the photo is drawn inside the widget.
  QRectF photoRect() const;
  // The tallest the preview asks to be, whatever its width.
  int heightLimit() const { return heightLimit_; }
  void setHeightLimit(int limit);

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
  int heightLimit_ = QWIDGETSIZE_MAX;
  RoundedPicture picture_;
  std::optional<PhotoMeasurement> measurement_;
};

// A measure in millimetres set with − and + buttons, its value shown in the display unit.
class PhotoMeasureStepper : public QWidget {
  Q_OBJECT

 public:
  PhotoMeasureStepper(const QString& label, double minimum, double maximum, double step, QWidget* parent = nullptr);

  QString label() const;
  double value() const { return value_; }
  void setValue(double value);
  // Shows the value again, in this unit.
  void setUnit(DisplayUnit unit);
  QString valueText() const;
  void stepDown();
  void stepUp();

 signals:
  void valueEdited(double value);

 private:
  void refresh();

  double minimum_;
  double maximum_;
  double step_;
  double value_ = 0;
  DisplayUnit unit_ = DisplayUnit::millimeters;
  QLabel* label_;
  QLabel* valueLabel_;
  QPushButton* down_;
  QPushButton* up_;
};

// The sheet in which the user measures an object lying beside a bank card in a photo and turns
// the measurement into a part. The photo gives up height so that what follows it (the status, the
// measurement and the designs) fits the visible part of the sheet, down to a smallest photo. It
// never closes itself: its owner receives the chosen design and decides.
class PhotoMeasureView : public QWidget {
  Q_OBJECT

 public:
  using DesignHandler = std::function<void(const MeasuredDesign&)>;
  using FileChooser = std::function<QString(QWidget* parent, const QString& folder)>;

  // The display unit is read from `defaults` and followed as it changes. Without a chooser, Qt's
  // own file dialog is used; without a model, one measuring with the OpenCV detectors.
  PhotoMeasureView(UserDefaults& defaults, DesignHandler onDesign, QWidget* parent = nullptr, FileChooser chooser = {},
                   PhotoMeasureViewModel* model = nullptr);

  // "Mesurer par photo".
  static QString title();
  // The least height the photo keeps, even if the sheet must then scroll.
  static constexpr int minimumPreviewHeight = 96;

  PhotoMeasureViewModel& model() const { return *model_; }
  ImageIntake& intake() const { return *intake_; }
  // Pastes what the clipboard holds, as Ctrl+V does.
  void paste();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showState();
  // Limits the photo's height to what the rest of the column leaves of the visible height.
  void fitPreview();
  void refreshLengths();
  void requestDesign(PhotoDesignKind kind);

  UserDefaults& defaults_;
  DesignHandler onDesign_;
  PhotoMeasureViewModel* model_;
  ImageIntake* intake_;
  QScrollArea* scroll_;
  QVBoxLayout* column_;
  PhotoPreview* preview_;
  QLabel* hint_;
  QWidget* progress_;
  StatusBadge* badge_;
  QWidget* panel_;
  QLabel* sizeLine_;
  QLabel* surfaceLine_;
  PhotoMeasureStepper* thickness_;
  PhotoMeasureStepper* depth_;
  PhotoMeasureStepper* clearance_;
};

}  // namespace zelto
