#pragma once

#include <functional>
#include <vector>

#include <QFrame>
#include <QString>

#include "ZeltoApp/Core/DisplayUnit.hpp"
#include "ZeltoApp/Viewport/Measure/MeasurePoint.hpp"

class QBoxLayout;
class QGridLayout;
class QLabel;
class QPushButton;
class QSpacerItem;

namespace zelto {

class MeasureSession;

// The results of a measured pair, read by screen readers as one element whose name joins the
// rows.
class MeasureResultsGrid : public QWidget {
  Q_OBJECT

 public:
  struct Row {
    QString label;
    QString value;
    friend bool operator==(const Row&, const Row&) = default;
  };

  explicit MeasureResultsGrid(QWidget* parent = nullptr);

  void setRows(const std::vector<Row>& rows);
  const std::vector<Row>& rows() const { return rows_; }
  // "Distance 3,00 mm, ΔX 3,00 mm, …".
  QString spokenText() const;

 private:
  QGridLayout* grid_;
  std::vector<Row> rows_;
};

// The floating panel of the measure tool: it guides the two picks, then lists the distance, the
// distances along the axes, the wall thickness or the angle between two faces and the diameters of
// picked circles, in the unit the user shows lengths in. It keeps no state: everything is read from
// the session. Escape anywhere in the host (the workspace's stage) finishes measuring.
class MeasurePanel : public QFrame {
  Q_OBJECT

 public:
  // `displayUnit` is asked at every rebuild; the shortcut of "Terminer" lives on `parent`.
  MeasurePanel(MeasureSession& session, std::function<DisplayUnit()> displayUnit, QWidget* parent = nullptr);

  // A length in millimetres in the current unit: "12,50 mm" or "1,000 in".
  QString lengthText(double millimeters) const;
  // The sentence about the first picked point.
  QString firstPointText(const MeasurePoint& point) const;
  // The rows shown for a pair, in order.
  std::vector<MeasureResultsGrid::Row> measureRows(const MeasurePoint& first, const MeasurePoint& second) const;

  // Whether the buttons sit below the title because both do not fit on one line.
  bool isHeaderStacked() const { return headerStacked_; }

 public slots:
  // Reads the session and the display unit again.
  void refresh();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void applyFonts();
  void arrangeHeader();
  void fitHeight();

  MeasureSession& session_;
  std::function<DisplayUnit()> displayUnit_;
  QWidget* title_;
  QLabel* titleIcon_;
  QLabel* titleText_;
  QWidget* buttons_;
  QPushButton* clearButton_;
  QPushButton* finishButton_;
  QBoxLayout* header_;
  QSpacerItem* headerGap_;
  QLabel* hint_;
  QLabel* firstPoint_;
  MeasureResultsGrid* results_;
  bool headerStacked_ = false;
};

}  // namespace zelto
