#pragma once

#include <map>
#include <string>
#include <vector>

#include <QWidget>

#include "ZeltoApp/Core/DisplayUnit.hpp"

class QLabel;
class QVBoxLayout;

namespace zelto {

class FieldControl;
class FieldGroup;
class PanelSectionHeader;
class PortraitPhotoSection;
class StatusBadge;
class WorkspaceViewModel;

// The form of a template part: the issues of no field at the top, the photo section of a template
// driven by a picture, then the schema's sections,
// each with its header and the controls of its visible fields, and the part's overall size under
// the first section. It keeps no values: it follows the workspace's signals and reads everything
// again; its controls are built once per template, keyed by field key, so a field being typed in
// keeps its editor through every refresh.
class ParameterPanel : public QWidget {
  Q_OBJECT

 public:
  // Lengths are shown in `unit`, read by the caller when the inspector is built.
  ParameterPanel(WorkspaceViewModel& workspace, DisplayUnit unit, QWidget* parent = nullptr);

  // The control of a field, null for a key of no field.
  FieldControl* control(const std::string& key) const;
  // The badges of the general issues, in order.
  std::vector<StatusBadge*> generalBadges() const;
  // The section of a position in the schema's sections: its widget, header (null without title)
  // and size line.
  struct Section {
    QWidget* widget;
    PanelSectionHeader* header;
    FieldGroup* group;
    QLabel* sizeLine;
  };
  const std::vector<Section>& sections() const { return sections_; }
  // The photo section, present while the open template carries a picture.
  PortraitPhotoSection* photoSection() const { return photoSection_; }

  // Reads values, issues, highlights and model again; `rebuild` also builds the controls anew,
  // for another template.
  void refresh();
  void rebuild();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // With the latency trace on: the text fields and sliders in sight, their values and places, once
  // laid out (again when the panel's size changes).
  void traceFields();

  WorkspaceViewModel& workspace_;
  DisplayUnit unit_;
  QVBoxLayout* layout_;
  QWidget* generalIssues_;
  // Kept while the template stays picture-driven: a new photo rebinds the template, and the section
  // that took it in keeps its state.
  PortraitPhotoSection* photoSection_ = nullptr;
  QWidget* content_ = nullptr;
  std::vector<Section> sections_;
  std::map<std::string, FieldControl*, std::less<>> controls_;
};

}  // namespace zelto
