#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QString>

#include "ZeltoApp/Core/Design.hpp"
#include "ZeltoApp/Export/ExportModel.hpp"

namespace zelto {

class AssistantEngines;
class ModelGenerating;
class PrintProfileStore;
class ProjectRepository;
class UserDefaults;
class ZeltoProject;

// A finished part file made without any window.
struct FabricatedPart {
  QString title;
  QString size;  // the extents in the display unit of the settings
  QByteArray file;
  QString filename;     // extension included
  QString contentType;  // MIME type
};

// What the automation actions need of the part fabricator. Both operations may be called from any
// thread; their futures fail only with AppError.
class PartFabricating {
 public:
  virtual ~PartFabricating() = default;
  // A part made from a request in natural language, stored as a new project.
  virtual QFuture<FabricatedPart> fabricate(const QString& description, ExportFormat format) = 0;
  // The newest stored project that can be rebuilt, exported again; the store is left as it was.
  virtual QFuture<FabricatedPart> exportLast(ExportFormat format) = 0;
};

// The one fabricator of the application: the assistant proposes a design, the generator builds it,
// the exporter writes it in millimetres on the advised resting face, and the part is stored as a
// project that every window lists. It keeps nothing between calls, so a change of engine or printer
// profile applies to the next call; overlapping calls share no state. Lives on the main thread:
// calls from elsewhere move there first. The assistant and the export run on worker threads.
class PartFabricator final : public QObject, public PartFabricating {
  Q_OBJECT

 public:
  // The repository is absent when the project store could not be opened; `defaults` gives the
  // display unit of the size text.
  PartFabricator(AssistantEngines& engines, const PrintProfileStore& profileStore, const ModelGenerating& generator,
                 std::shared_ptr<ProjectRepository> repository, const UserDefaults& defaults,
                 QObject* parent = nullptr);

  QFuture<FabricatedPart> fabricate(const QString& description, ExportFormat format) override;
  QFuture<FabricatedPart> exportLast(ExportFormat format) override;

  // How many stored projects exportLast looks at, newest first.
  static constexpr int recentLimit = 10;

 private:
  void startFabricating(const QString& description, ExportFormat format,
                        const std::shared_ptr<QPromise<FabricatedPart>>& promise);
  void startExportingLast(ExportFormat format, const std::shared_ptr<QPromise<FabricatedPart>>& promise);
  QFuture<FabricatedPart> exportDesign(const Design& design, ExportFormat format);

  AssistantEngines& engines_;
  const PrintProfileStore& profileStore_;
  const ModelGenerating& generator_;
  std::shared_ptr<ProjectRepository> repository_;
  const UserDefaults& defaults_;
};

// The file name of a part: the title made into a name by the rule of every name from a title
// (`partFileStem`: no "/", control, bidirectional or invisible format character, no leading dot,
// hyphen or space, at most 200 bytes, so that a " 2" before the extension still fits, "Zelto" when
// nothing is left), then the extension. Other characters, the colon included, are kept.
QString partFileName(const QString& title, ExportFormat format);
// The same name with any extension (without its dot), the native document's for one.
QString partFileName(const QString& title, std::string_view extension);

// The design a stored project holds, or nothing when it cannot be rebuilt: no template, a template
// the catalogue does not know, or a recipe that does not decode. Damaged values of a known template
// give its defaults.
std::optional<Design> storedDesign(const ZeltoProject& project);

}  // namespace zelto
