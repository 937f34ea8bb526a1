// Our files as other programs read them: the ZIP tools, an XML checker, the 3MF consortium's
// library and a slicer. Each tool must be installed (scripts/setup.sh installs them).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <Model/COM/NMR_DLLInterfaces.h>

#include "ZeltoExport/Meshes/STLWriter.hpp"
#include "ZeltoExport/Meshes/ThreeMFWriter.hpp"
#include "ZeltoExport/Meshes/ZipArchive.hpp"
#include "ZeltoExport/Support/ProgramRun.hpp"
#include "ZeltoFoundation/Files/AtomicWrite.hpp"
#include "ZeltoTemplates/Catalogue/TemplateDescriptor.hpp"
#include "ZeltoTemplates/Fixings/AngleBracket.hpp"
#include "ZeltoTemplates/Fixings/TubePlug.hpp"
#include "ZeltoTemplates/Fixings/Washer.hpp"
#include "ZeltoTemplates/Home/Planter.hpp"
#include "ZeltoTemplates/Storage/GridfinityBin.hpp"
#include "ZeltoTemplates/Storage/LidBox.hpp"

namespace zelto {
namespace outsideToolsTests {

namespace fs = std::filesystem;
using namespace std::chrono;
using ::testing::HasSubstr;
using ::testing::Not;

using testing::ToolRun;

class OutsideToolsTests : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = fs::temp_directory_path() / ("zelto-outside-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  static void TearDownTestSuite() { fs::remove_all(folder_); }

  static fs::path path(const std::string& name) { return folder_ / name; }

  static inline fs::path folder_;
};

const ThreeMFMetadata metadata{"Pièce d'essai", "Léa",
                               "Deux\nlignes",  sys_days(2026y / March / 14) + 9h + 26min,
                               "Zelto 1.0",     {{"template", "gridfinity.bin"}, {"parameters", "{\"unitsX\": 2}"}}};

// A cube of side `side` whose lowest corner is `low`.
Mesh cube(float side, std::array<float, 3> low) {
  Mesh mesh;
  for (int i = 0; i < 8; ++i) {
    mesh.vertices.push_back(
        {low[0] + side * float(i & 1), low[1] + side * float((i >> 1) & 1), low[2] + side * float((i >> 2) & 1)});
  }
  mesh.triangles = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                    {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
  return mesh;
}

TEST_F(OutsideToolsTests, ZipToolsFindNoErrors) {
  const fs::path file = path("two.3mf");
  ThreeMFWriter::write({{"Cube", cube(10, {0, 0, 0})}, {"Petit", cube(4, {-2, 3, 1})}}, metadata, file,
                       LengthUnit::millimeters);
  const ToolRun test = testing::runProgram({"unzip", "-t", file.string()});
  EXPECT_EQ(test.status, 0) << test.output;
  EXPECT_THAT(test.output, HasSubstr("No errors detected"));

  // Both methods. (The UTF-8 flag is checked byte by byte in ZipArchiveTests: zipinfo does not show
  // it, and Info-ZIP reads names from an MS-DOS host as OEM text whatever the flag says.)
  ZipArchive archive(sys_days(2026y / March / 14) + 9h + 26min + 53s);
  archive.add(std::vector<std::uint8_t>{}, "vide");
  const std::string text(3000, 'a');
  archive.add(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), "plein.txt");
  const fs::path zip = path("methods.zip");
  atomicWrite(zip, archive.finish());
  ::setenv("TZ", "UTC", 1);
  const ToolRun info = testing::runProgram({"zipinfo", "-v", zip.string()});
  EXPECT_EQ(info.status, 0) << info.output;
  EXPECT_THAT(info.output, HasSubstr("compression method:                             none (stored)"));
  EXPECT_THAT(info.output, HasSubstr("compression method:                             deflated"));
  EXPECT_THAT(info.output, HasSubstr("minimum software version required to extract:   2.0"));
  EXPECT_THAT(info.output, HasSubstr("file last modified on (DOS date/time):          2026 Mar 14 09:26:52"));
  EXPECT_THAT(info.output, HasSubstr("\n  plein.txt\n"));
  EXPECT_EQ(testing::runProgram({"unzip", "-t", zip.string()}).status, 0);
}

TEST_F(OutsideToolsTests, TheModelIsWellFormedWhateverItsTexts) {
  ThreeMFMetadata awkward = metadata;
  const char title[] = "ctrl\x01\x1F nul\0 & <tag> \"q\" bad\xC3";
  awkward.title = std::string(title, sizeof title - 1);
  awkward.zelto["recipe"] = "{\"title\": \"a&amp;b\"}\t\r\n";
  const fs::path file = path("awkward.3mf");
  ThreeMFWriter::write({{awkward.title + "\t\n", cube(10, {0, 0, 0})}}, awkward, file, LengthUnit::inches);
  const ToolRun extract =
      testing::runProgram({"unzip", "-o", "-q", file.string(), "3D/3dmodel.model", "-d", path("awkward").string()});
  ASSERT_EQ(extract.status, 0) << extract.output;
  const ToolRun lint = testing::runProgram({"xmllint", "--noout", (path("awkward") / "3D" / "3dmodel.model").string()});
  EXPECT_EQ(lint.status, 0) << lint.output;
  EXPECT_EQ(lint.output, "");
}

// What lib3mf reads from a package.
struct Read3MF {
  std::size_t warnings = 0;
  std::vector<std::string> warningTexts;
  std::map<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>> objects;  // id → vertices, triangles
  std::vector<std::pair<std::uint32_t, std::array<float, 3>>> items;         // object id, translation
  std::map<std::string, std::string> metadata;
};

template <class Get>
std::string utf8(Get get) {
  ULONG needed = 0;
  get(nullptr, 0, &needed);
  std::string text(needed + 1, '\0');
  get(text.data(), static_cast<ULONG>(text.size()), &needed);
  text.resize(needed);
  return text;
}

Read3MF read3MF(const fs::path& file) {
  using namespace NMR;
  Read3MF result;
  PLib3MFModel* model = nullptr;
  EXPECT_EQ(lib3mf_createmodel(&model), 0);
  PLib3MFModelReader* reader = nullptr;
  EXPECT_EQ(lib3mf_model_queryreader(model, "3mf", &reader), 0);
  EXPECT_EQ(lib3mf_reader_readfromfileutf8(reader, file.c_str()), 0);
  DWORD warnings = 0;
  lib3mf_reader_getwarningcount(reader, &warnings);
  result.warnings = warnings;
  for (DWORD i = 0; i < warnings; ++i) {
    DWORD code = 0;
    result.warningTexts.push_back(
        utf8([&](char* b, ULONG s, ULONG* n) { return lib3mf_reader_getwarningutf8(reader, i, &code, b, s, n); }));
  }

  PLib3MFModelResourceIterator* objects = nullptr;
  EXPECT_EQ(lib3mf_model_getobjects(model, &objects), 0);
  for (BOOL more = false; lib3mf_resourceiterator_movenext(objects, &more) == 0 && more;) {
    PLib3MFModelResource* object = nullptr;
    lib3mf_resourceiterator_getcurrent(objects, &object);
    DWORD id = 0, vertices = 0, triangles = 0;
    lib3mf_resource_getresourceid(object, &id);
    lib3mf_meshobject_getvertexcount(object, &vertices);
    lib3mf_meshobject_gettrianglecount(object, &triangles);
    result.objects[id] = {vertices, triangles};
    lib3mf_release(object);
  }
  lib3mf_release(objects);

  PLib3MFModelBuildItemIterator* items = nullptr;
  EXPECT_EQ(lib3mf_model_getbuilditems(model, &items), 0);
  for (BOOL more = false; lib3mf_builditemiterator_movenext(items, &more) == 0 && more;) {
    PLib3MFModelBuildItem* item = nullptr;
    lib3mf_builditemiterator_getcurrent(items, &item);
    DWORD id = 0;
    MODELTRANSFORM transform{};
    lib3mf_builditem_getobjectresourceid(item, &id);
    lib3mf_builditem_getobjecttransform(item, &transform);
    result.items.push_back({id, {transform.m_fFields[0][3], transform.m_fFields[1][3], transform.m_fFields[2][3]}});
    lib3mf_release(item);
  }
  lib3mf_release(items);

  DWORD count = 0;
  lib3mf_model_getmetadatacount(model, &count);
  for (DWORD i = 0; i < count; ++i) {
    const std::string key =
        utf8([&](char* b, ULONG s, ULONG* n) { return lib3mf_model_getmetadatakeyutf8(model, i, b, s, n); });
    result.metadata[key] =
        utf8([&](char* b, ULONG s, ULONG* n) { return lib3mf_model_getmetadatavalueutf8(model, i, b, s, n); });
  }
  lib3mf_release(reader);
  lib3mf_release(model);
  return result;
}

TEST_F(OutsideToolsTests, Lib3mfReadsEveryPackageWithoutWarnings) {
  const fs::path file = path("lib3mf.3mf");
  ThreeMFWriter::write({{"Cube", cube(10, {-10, 0, 3})}, {"vide", Mesh{}}, {"Petit", cube(4, {0, 0, 0})}}, metadata,
                       file, LengthUnit::millimeters);
  const Read3MF read = read3MF(file);
  EXPECT_EQ(read.warnings, 0u) << (read.warningTexts.empty() ? "" : read.warningTexts.front());
  // lib3mf numbers the objects it reads from 1 without gaps: the transforms tell which is which.
  EXPECT_EQ(read.objects,
            (std::map<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>>{{1, {8, 12}}, {2, {8, 12}}}));
  ASSERT_EQ(read.items.size(), 2u);
  EXPECT_EQ(read.items[0].first, 1u);
  EXPECT_EQ(read.items[0].second, (std::array<float, 3>{10, 0, -3}));
  EXPECT_EQ(read.items[1].first, 2u);
  EXPECT_EQ(read.items[1].second, (std::array<float, 3>{15, 0, 0}));
  EXPECT_EQ(read.metadata.at("Title"), "Pièce d'essai");
  EXPECT_EQ(read.metadata.at("Designer"), "Léa");
  EXPECT_EQ(read.metadata.at("Description"), "Deux\nlignes");
  EXPECT_EQ(read.metadata.at("CreationDate"), "2026-03-14");
  // Product keys come back under the namespace's address; lib3mf 1.8 hands entities back
  // undecoded, so the checked value holds none.
  EXPECT_EQ(read.metadata.at("https://zelto.io/3mf/metadata/1:template"), "gridfinity.bin");
  EXPECT_EQ(read.metadata.size(), 7u);

  const fs::path empty = path("empty.3mf");
  ThreeMFWriter::write({}, ThreeMFMetadata{"", {}, {}, {}, "Zelto", {}}, empty, LengthUnit::inches);
  const Read3MF none = read3MF(empty);
  EXPECT_EQ(none.warnings, 0u);
  EXPECT_TRUE(none.objects.empty());
}

// The catalogue parts a slicer must take as they are.
struct Part {
  std::string name;
  TemplateDescriptor descriptor;
};

std::vector<Part> parts() {
  return {{"gridfinity-bin", TemplateDescriptor::forTemplate<GridfinityBin>()},
          {"lid-box", TemplateDescriptor::forTemplate<LidBox>()},
          {"angle-bracket", TemplateDescriptor::forTemplate<AngleBracket>()},
          {"washer", TemplateDescriptor::forTemplate<Washer>()},
          {"tube-plug", TemplateDescriptor::forTemplate<TubePlug>()},
          // Pot and saucer on the slicer's own 200 × 200 mm bed.
          {"planter", TemplateDescriptor::forTemplate<Planter>()}};
}

// A "key = value" line of the slicer's --info report.
std::string infoValue(const std::string& report, const std::string& key) {
  const std::string start = "\n" + key + " = ";
  const std::size_t at = report.find(start);
  if (at == std::string::npos) return "(missing)";
  const std::size_t value = at + start.size();
  return report.substr(value, report.find('\n', value) - value);
}

TEST_F(OutsideToolsTests, TheSlicerTakesCataloguePartsWithoutRepair) {
  for (const Part& part : parts()) {
    SCOPED_TRACE(part.name);
    const Mesh mesh = part.descriptor.build(part.descriptor.schema().defaults(), PrintProfile::standard()).toMesh();
    const BoundingBox box = *mesh.boundingBox();
    const fs::path stl = path(part.name + ".stl"), threeMF = path(part.name + ".3mf");
    STLWriter::write(mesh, stl, LengthUnit::millimeters);
    ThreeMFWriter::write({{part.name, mesh}}, metadata, threeMF, LengthUnit::millimeters);
    // Corners that coincide once rounded to floats make a triangle without area; the slicer drops
    // those and must find nothing else to mend.
    const std::size_t flat = std::count_if(mesh.triangles.begin(), mesh.triangles.end(), [&](const auto& t) {
      const auto &a = mesh.vertices[t[0]], &b = mesh.vertices[t[1]], &c = mesh.vertices[t[2]];
      return a == b || b == c || a == c;
    });
    for (const fs::path& file : {stl, threeMF}) {
      const ToolRun info = testing::runProgram({"xvfb-run", "-a", "prusa-slicer", "--info", file.string()});
      ASSERT_EQ(info.status, 0) << info.output;
      EXPECT_EQ(infoValue(info.output, "manifold"), "yes") << info.output;
      const std::string dropped = infoValue(info.output, "degenerate_facets");
      const std::size_t degenerate = dropped == "(missing)" ? 0 : std::stoul(dropped);
      EXPECT_LE(degenerate, flat) << info.output;
      EXPECT_EQ(infoValue(info.output, "number_of_facets"), std::to_string(mesh.triangles.size() - degenerate));
      EXPECT_NEAR(std::stod(infoValue(info.output, "size_x")), box.max.x.value - box.min.x.value, 1e-4);
      EXPECT_NEAR(std::stod(infoValue(info.output, "size_y")), box.max.y.value - box.min.y.value, 1e-4);
      EXPECT_NEAR(std::stod(infoValue(info.output, "size_z")), box.max.z.value - box.min.z.value, 1e-4);
      for (const char* repair : {"open_edges", "edges_fixed", "facets_reversed", "backwards_edges"}) {
        EXPECT_THAT(info.output, Not(HasSubstr(repair))) << file;
      }
    }
    const fs::path gcode = path(part.name + ".gcode");
    const ToolRun slice = testing::runProgram(
        {"xvfb-run", "-a", "prusa-slicer", "--export-gcode", threeMF.string(), "--output", gcode.string()});
    EXPECT_EQ(slice.status, 0) << slice.output;
    EXPECT_GT(fs::exists(gcode) ? fs::file_size(gcode) : 0, 0u);
  }
}

}  // namespace outsideToolsTests
}  // namespace zelto
