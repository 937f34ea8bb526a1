#pragma once

#include <memory>

#include <QSettings>
#include <QString>
#include <QUuid>

namespace zelto {

// What one main window keeps of itself between launches, under "windows/<window id>/" of the
// application settings: whether its inspector and sidebar show, and the project it had open. A
// window opened anew has a new id and so starts from the defaults.
class WindowStorage {
 public:
  explicit WindowStorage(QUuid windowID = QUuid::createUuid());

  const QUuid& windowID() const { return windowID_; }

  bool showsInspector() const;
  void setShowsInspector(bool shows);
  bool showsSidebar() const;
  void setShowsSidebar(bool shows);
  // The upper-case id text of the project last open in the window; empty when none.
  QString lastProject() const;
  void setLastProject(const QString& projectID);
  // The last project's id, or a null id when the text is empty or no id.
  QUuid lastProjectID() const;

 private:
  QString key(const char* name) const;

  QUuid windowID_;
  std::unique_ptr<QSettings> settings_;
};

}  // namespace zelto
