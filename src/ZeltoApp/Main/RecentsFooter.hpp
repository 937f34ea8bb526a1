#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QDateTime>
#include <QLocale>
#include <QPushButton>
#include <QWidget>

class QLabel;
class QMenu;
class QVBoxLayout;

namespace zelto {

class ZeltoProject;

// "hier", "il y a 3 jours", "dans 2 heures": `date` told relative to `now` in the words of
// `locale`, by the largest whole unit between them (years down to seconds), with the language's
// own words for the nearest days.
QString relativeDateText(const QDateTime& date, const QDateTime& now, const QLocale& locale = QLocale());

// A recent project as a line: its name, then, pushed to the trailing edge, when it last changed.
class RecentRow : public QWidget {
  Q_OBJECT

 public:
  RecentRow(const ZeltoProject& project, const QDateTime& now, QWidget* parent = nullptr);

  QLabel& nameLabel() const { return *name_; }
  QLabel& dateLabel() const { return *date_; }

 private:
  QLabel* name_;
  QLabel* date_;
};

// The recent projects under the catalogue: "Récents", then the four newest as links that open
// them in this window, or "Aucun projet récent". Each link's context menu also opens the project in
// a new window when the platform has several.
class RecentsFooter : public QWidget {
  Q_OBJECT

 public:
  using ProjectAction = std::function<void(const std::shared_ptr<ZeltoProject>&)>;
  using Clock = std::function<QDateTime()>;

  static constexpr int shownProjects = 4;

  RecentsFooter(ProjectAction onOpen, ProjectAction onOpenInNewWindow, bool supportsMultipleWindows, Clock now = {},
                QWidget* parent = nullptr);

  void setProjects(std::vector<std::shared_ptr<ZeltoProject>> projects);

  QLabel& title() const { return *title_; }
  QLabel& emptyLabel() const { return *empty_; }
  // The links, newest first.
  const std::vector<QPushButton*>& links() const { return links_; }
  // The context menu of the link at `position`, owned by the caller.
  QMenu* contextMenuFor(int position, QWidget* parent = nullptr) const;

 private:
  void rebuildLinks();

  ProjectAction onOpen_;
  ProjectAction onOpenInNewWindow_;
  bool supportsMultipleWindows_;
  Clock now_;
  std::vector<std::shared_ptr<ZeltoProject>> projects_;
  QVBoxLayout* layout_;
  QLabel* title_;
  QLabel* empty_;
  std::vector<QPushButton*> links_;
};

}  // namespace zelto
