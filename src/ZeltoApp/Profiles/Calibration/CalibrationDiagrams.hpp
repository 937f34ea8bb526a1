#pragma once

#include <string_view>
#include <vector>

#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPainter;

namespace zelto {

// Where the coupon drawing puts things, in a canvas `width` points wide.
namespace couponLayout {

inline constexpr double height = 180;
inline constexpr double plateTop = 8;
inline constexpr double plateHeight = 112;
inline constexpr double holeRowY = 38;
inline constexpr double fitHoleRowY = 96;
inline constexpr double pinRowY = 146;
// The radius drawn for a hole whose label is no plain number.
inline constexpr double unreadableHoleRadius = 7.9;

struct Plate {
  double x;
  double width;
};

// The plate, centred, 10 points from each side and at most 440 wide.
Plate plate(double canvasWidth);
// The drawn radius of a test hole: 1.3 × d + 4 for a label that is a plain decimal number d with a
// period and nothing around it ("10"); 7.9 otherwise ("3,5", " 3").
double holeRadius(std::string_view label);
// The centre of test hole `index` among `holeCount` columns; pin `index` stands one column further
// right, so four pins sit centred under six holes.
double holeCentreX(double canvasWidth, std::size_t index, std::size_t holeCount);
double pinCentreX(double canvasWidth, std::size_t index, std::size_t holeCount);

}  // namespace couponLayout

// The width of a bar of the result chart in a track `trackWidth` wide: |value| over the maximum
// (taken as 0.01 when smaller), at least 4 points, and never past the track.
double resultBarWidth(double value, double maximum, double trackWidth);

// A drawing of fixed height that screen readers read as one picture with its description.
class CalibrationCanvas : public QWidget {
  Q_OBJECT

 public:
  CalibrationCanvas(int height, const QString& description, QWidget* parent);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  virtual void draw(QPainter& painter, double width, double height) const = 0;
};

// Why holes come out too small: the planned hole, the printed one and the crushed ring between.
class ShrinkingHoleDiagram : public CalibrationCanvas {
  Q_OBJECT

 public:
  explicit ShrinkingHoleDiagram(QWidget* parent = nullptr);

 protected:
  void draw(QPainter& painter, double width, double height) const override;
};

// The coupon seen from above: the test holes with their sizes, the fit holes and the pins.
class CouponDiagram : public CalibrationCanvas {
  Q_OBJECT

 public:
  CouponDiagram(QStringList holes, QStringList clearances, QWidget* parent = nullptr);

  const QStringList& holes() const { return holes_; }
  const QStringList& clearances() const { return clearances_; }

 protected:
  void draw(QPainter& painter, double width, double height) const override;

 private:
  QStringList holes_;
  QStringList clearances_;
};

// How a caliper's inner jaws measure a hole, twice at right angles.
class CaliperDiagram : public CalibrationCanvas {
  Q_OBJECT

 public:
  explicit CaliperDiagram(QWidget* parent = nullptr);

 protected:
  void draw(QPainter& painter, double width, double height) const override;
};

// Three pins in a hole, in section: too tight, right, too loose.
class FitDiagram : public CalibrationCanvas {
  Q_OBJECT

 public:
  explicit FitDiagram(QWidget* parent = nullptr);

 protected:
  void draw(QPainter& painter, double width, double height) const override;
};

// One bar of the result chart, filled from its leading edge by the value's share of the maximum.
class ResultBar : public QWidget {
  Q_OBJECT

 public:
  ResultBar(double value, double maximum, const QColor& color, QWidget* parent);

  // The filled width at the bar's current width.
  double fillWidth() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double value_;
  double maximum_;
  QColor color_;
};

// The current and proposed values of one setting as two bars, read together by screen readers.
class CalibrationResultDiagram : public QWidget {
  Q_OBJECT

 public:
  CalibrationResultDiagram(const QString& title, double current, double proposed, double maximum,
                           QWidget* parent = nullptr);

  double current() const { return current_; }
  double proposed() const { return proposed_; }
  double maximum() const { return maximum_; }
  const ResultBar& currentBar() const { return *currentBar_; }
  const ResultBar& proposedBar() const { return *proposedBar_; }
  QString currentText() const;
  QString proposedText() const;

 private:
  ResultBar* addRow(const QString& label, double value, const QColor& color, QLabel*& valueLabel);

  double current_;
  double proposed_;
  double maximum_;
  ResultBar* currentBar_ = nullptr;
  ResultBar* proposedBar_ = nullptr;
  QLabel* currentValue_ = nullptr;
  QLabel* proposedValue_ = nullptr;
};

}  // namespace zelto
