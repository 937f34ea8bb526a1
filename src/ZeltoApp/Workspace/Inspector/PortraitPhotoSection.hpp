#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QWidget>

#include "ZeltoApp/Photo/ImageIntake.hpp"
#include "ZeltoTemplates/Model/LuminanceGrid.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"

class QProgressBar;

namespace zelto {

class StatusBadge;
class WorkspaceViewModel;

// The portrait's photo at thumbnail size with the circle of it that the part uses: its longer side
// 112 pixels, rounded corners, the circle in the accent colour.
class PortraitThumbnail : public QWidget {
  Q_OBJECT

 public:
  PortraitThumbnail(LuminanceGrid image, ParameterValues values, QWidget* parent = nullptr);

  void setImage(LuminanceGrid image);
  void setValues(ParameterValues values);
  const LuminanceGrid& image() const { return image_; }
  // The drawn size: 112 / max(width, height) times the grid's sides.
  QSizeF thumbnailSize() const;
  // Where the crop circle is drawn; nothing when the values frame no circle.
  std::optional<QRectF> circleRect() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double scale() const;

  LuminanceGrid image_;
  ParameterValues values_;
  QImage grey_;
};

// The inspector's section that gives a photo-driven template its photo: the current one as a
// thumbnail with its crop circle, two ways to choose another, and a note that only its shades of
// grey are kept. A chosen photo is reduced to a grey grid off the main thread and handed to the
// workspace, which rebinds the template to it; when several are chosen in quick succession, only
// the latest is applied.
class PortraitPhotoSection : public QWidget {
  Q_OBJECT

 public:
  // Reduces the bytes of a photo to a grid; nothing when they cannot be read. Called off the main
  // thread.
  using Reduction = std::function<std::optional<LuminanceGrid>(const QByteArray& bytes)>;

  // Without a chooser, Qt's own file dialog is used; without a reduction,
  // `LuminanceGrid::fromImageData`.
  PortraitPhotoSection(WorkspaceViewModel& workspace, LuminanceGrid image, QWidget* parent = nullptr,
                       ImageIntake::FileChooser chooser = {}, Reduction reduction = {});

  bool isLoading() const { return isLoading_; }
  bool isUnreadable() const { return isUnreadable_; }
  const PortraitThumbnail& thumbnail() const { return *thumbnail_; }
  ImageIntake& intake() const { return *intake_; }

 signals:
  void isLoadingChanged();
  void isUnreadableChanged();

 private:
  void load(std::optional<QByteArray> data);
  void setIsLoading(bool loading);
  void setIsUnreadable(bool unreadable);

  WorkspaceViewModel& workspace_;
  Reduction reduction_;
  ImageIntake* intake_;
  PortraitThumbnail* thumbnail_;
  QProgressBar* spinner_;
  StatusBadge* badge_;
  bool isLoading_ = false;
  bool isUnreadable_ = false;
  // Each load takes the next serial; only the latest is applied.
  std::uint64_t serial_ = 0;
};

}  // namespace zelto
