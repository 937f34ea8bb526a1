#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QDialog>
#include <QImage>
#include <QLocale>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include "ZeltoApp/Outlines/ImageOutlineViewModel.hpp"
#include "ZeltoApp/Outlines/OutlineSheet.hpp"
#include "ZeltoDesignSystem/RoundedPicture.hpp"
#include "ZeltoImport/Tracing/TracedImage.hpp"
#include "ZeltoTemplates/Recipes/Recipe.hpp"

class QCheckBox;
class QFormLayout;
class QLabel;
class QPushButton;
class QSlider;

namespace zelto {

class ImportValueRow;
class SegmentedPicker;
class StatusBadge;

// The picture with the traced contours stroked over it in the accent colour, both fitted into the
// widget with the picture's proportions, so the strokes stay on the shapes at any size.
class TracePreview : public QWidget {
  Q_OBJECT

 public:
  TracePreview(const QImage& image, QWidget* parent = nullptr);

  void setTraced(std::optional<TracedImage> traced);
  const std::optional<TracedImage>& traced() const { return traced_; }
  // Where the picture is drawn inside the widget.
  QRectF imageRect() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
  RoundedPicture picture_;
  std::optional<TracedImage> traced_;
};

// The sheet in which the user traces an imported picture into an outline and turns it into a part:
// the picture with the proposed contours, the trace settings, the imposed size, extrusion or
// revolution with its measure. It hands the recipe to its owner and never closes itself after an
// import; "Annuler" and Escape close it.
class ImageOutlineSheet : public OutlineSheet {
  Q_OBJECT

 public:
  // The slider positions, for their fractions.
  static constexpr int sliderSteps = 1000;
  static constexpr double largestMinimumArea = 0.02;

  ImageOutlineSheet(std::shared_ptr<ImageOutlineViewModel> model, ImportHandler onImport, QWidget* parent = nullptr);
  ~ImageOutlineSheet() override;

  // "Taches de moins de 0,1 % de l’image", the share written for the locale.
  static QString speckToolTip(double minimumArea, const QLocale& locale = QLocale());

  ImageOutlineViewModel& model() const { return *model_; }
  // Null when the picture has no preview.
  TracePreview* preview() const { return preview_; }
  QLabel& contourCount() const { return *count_; }
  StatusBadge& traceBadge() const { return *traceBadge_; }
  SegmentedPicker& channelPicker() const { return *channelPicker_; }
  QSlider& thresholdSlider() const { return *threshold_; }
  QCheckBox& invertedToggle() const { return *inverted_; }
  QCheckBox& holesToggle() const { return *holes_; }
  QSlider& speckSlider() const { return *speck_; }
  SegmentedPicker& sidePicker() const { return *sidePicker_; }
  ImportValueRow& sizeRow() const { return *sizeRow_; }
  QLabel& explanation() const { return note(); }

 protected:
  bool event(QEvent* event) override;

 private:
  void showModel();
  void showTrace();
  void changeSettings(const std::function<void(TraceSettings&)>& change);

  std::shared_ptr<ImageOutlineViewModel> model_;
  TracePreview* preview_ = nullptr;
  QLabel* count_;
  StatusBadge* traceBadge_;
  SegmentedPicker* channelPicker_;
  QSlider* threshold_;
  QCheckBox* inverted_;
  QCheckBox* holes_;
  QSlider* speck_;
  SegmentedPicker* sidePicker_;
  ImportValueRow* sizeRow_;
};

}  // namespace zelto
