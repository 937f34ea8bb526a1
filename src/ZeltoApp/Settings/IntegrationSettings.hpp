#pragma once

#include <QFileDialog>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "ZeltoApp/Export/SlicerHandOff.hpp"

class QFormLayout;
class QLabel;
class QPushButton;

namespace zelto {

class DesktopApplications;
class StatusBadge;
class UserDefaults;

// The Integrations tab of the settings: the slicer that receives 3MF files ("slicer.application",
// empty for the desktop's default) and whether Druvel is installed. Looking either up reads the
// desktop's MIME files and searches the desktop entries, so both are read when the tab is shown and
// after each change, never while painting.
class IntegrationSettings : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* slicerKey = slicerApplicationKey;
  // The MIME type the desktop's default slicer is asked for.
  static constexpr const char* threeMFType = "model/3mf";
  // Where the chooser opens: the installed desktop entries.
  static constexpr const char* applicationsFolder = "/usr/share/applications";

  IntegrationSettings(UserDefaults& defaults, DesktopApplications& desktop, QWidget* parent = nullptr);

  // Opens the chooser; a picked desktop entry or executable becomes the slicer, a cancel changes
  // nothing.
  void chooseSlicer();
  // Back to the desktop's default application for 3MF files.
  void useSystemDefault();
  // Reads the slicer's name and Druvel's presence again.
  void refresh();

  // The text of the "Trancheur" row for the stored path.
  QString slicerName() const;

  QFormLayout& form() const { return *form_; }
  QLabel& slicerLabel() const { return *slicerName_; }
  QPushButton& chooseButton() const { return *choose_; }
  QPushButton& systemDefaultButton() const { return *systemDefault_; }
  StatusBadge& druvelBadge() const { return *druvelBadge_; }
  QLabel& slicerNote() const { return *slicerNote_; }
  QLabel& druvelNote() const { return *druvelNote_; }
  // The open chooser, or null.
  QFileDialog* chooser() const { return chooser_.data(); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  UserDefaults& defaults_;
  DesktopApplications& desktop_;
  QFormLayout* form_;
  QLabel* slicerName_;
  QPushButton* choose_;
  QPushButton* systemDefault_;
  QLabel* slicerNote_;
  StatusBadge* druvelBadge_;
  QLabel* druvelNote_;
  QPointer<QFileDialog> chooser_;
};

}  // namespace zelto
