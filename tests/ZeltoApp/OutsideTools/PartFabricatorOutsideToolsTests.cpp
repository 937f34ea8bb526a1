// Fabricated parts read by the programs users open them with: PrusaSlicer and admesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <regex>

#include <QProcess>
#include <QTemporaryDir>

#include "ZeltoApp/Core/MockProjectRepository.hpp"
#include "ZeltoApp/Core/TemplateModelGenerator.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Main/PartFabricator.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Support/ScriptedAssistant.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto::partFabricatorOutsideToolsTests {

using testing::ScriptedAssistant;
using testing::ScriptedEngines;

struct ToolRun {
  int status;
  std::string output;
};

ToolRun runTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  process.waitForFinished(5 * 60 * 1000);
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAll().toStdString()};
}

std::optional<double> number(const std::string& output, const std::string& pattern) {
  std::smatch match;
  if (!std::regex_search(output, match, std::regex(pattern))) return std::nullopt;
  return std::stod(match[1].str());
}

class PartFabricatorOutsideToolsTests : public ::testing::Test {
 protected:
  FabricatedPart fabricate(ExportFormat format) {
    QFuture<FabricatedPart> future = fabricator.fabricate(QStringLiteral("un bloc"), format);
    EXPECT_TRUE(testing::waitFor(future));
    return future.result();
  }

  QString write(const FabricatedPart& part) {
    QFile file(folder.filePath(part.filename));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(part.file);
    return file.fileName();
  }

  // The model the fabricator built, made again the same way.
  GeneratedModel model() const {
    const TemplateDescriptor box = *TemplateRegistry::descriptor(TemplateID("shape.box"));
    return TemplateModelGenerator::generateNow(
        GenerationRequest{Design::makeTemplate(box, box.schema().defaults()), profiles.active().settings, false});
  }

  QTemporaryDir folder;
  MemoryUserDefaults defaults;
  PrintProfileStore profiles{defaults};
  TemplateModelGenerator generator;
  std::shared_ptr<ScriptedAssistant> assistant =
      ScriptedAssistant::proposing(DesignProposal::templated(TemplateID("shape.box"), {}, {}));
  ScriptedEngines engines{AssistantEngine::onDevice, assistant};
  PartFabricator fabricator{engines, profiles, generator, std::make_shared<MockProjectRepository>(), defaults};
};

TEST_F(PartFabricatorOutsideToolsTests, PrusaSlicerReadsTheThreeMFPart) {
  const QString path = write(fabricate(ExportFormat::threeMF));
  const ToolRun info = runTool(QStringLiteral("xvfb-run"),
                               {QStringLiteral("-a"), QStringLiteral("prusa-slicer"), QStringLiteral("--info"), path});
  ASSERT_EQ(info.status, 0) << info.output;
  EXPECT_NE(info.output.find("manifold = yes"), std::string::npos) << info.output;
  const BoundingBox bounds = model().bounds;
  const Vector3D extents = bounds.size();
  std::array<double, 3> expected = {extents.x.value, extents.y.value, extents.z.value};
  std::array<double, 3> read{};
  for (std::size_t axis = 0; axis < 3; ++axis) {
    const std::optional<double> size = number(info.output, std::string("size_") + "xyz"[axis] + " = ([0-9.]+)");
    ASSERT_TRUE(size) << info.output;
    read[axis] = *size;
  }
  // The part may be laid on another face: the extents are compared as a set.
  std::sort(expected.begin(), expected.end());
  std::sort(read.begin(), read.end());
  for (std::size_t axis = 0; axis < 3; ++axis) EXPECT_NEAR(read[axis], expected[axis], 1e-3);
}

TEST_F(PartFabricatorOutsideToolsTests, AdmeshMeasuresTheSTLVolumeOfTheModel) {
  const QString path = write(fabricate(ExportFormat::stl));
  const ToolRun check = runTool(QStringLiteral("admesh"), {path});
  ASSERT_EQ(check.status, 0) << check.output;
  const std::optional<double> volume = number(check.output, R"(Volume\s*:\s*([0-9.]+))");
  ASSERT_TRUE(volume) << check.output;
  const double expected = model().volume.value;
  // Single-precision vertices in the file against the kernel's doubles.
  EXPECT_NEAR(*volume, expected, expected * 0.005) << check.output;
}

}  // namespace zelto::partFabricatorOutsideToolsTests
