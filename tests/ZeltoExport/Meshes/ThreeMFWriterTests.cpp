#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "ZeltoExport/ExportError.hpp"
#include "ZeltoExport/Meshes/ThreeMFWriter.hpp"
#include "ZeltoExport/Support/ZipReading.hpp"

namespace zelto {
namespace threeMFWriterTests {

using namespace std::chrono;
using ::testing::HasSubstr;
using ::testing::Not;

const system_clock::time_point creation = sys_days(2026y / March / 14) + 23h + 30min;

ThreeMFMetadata metadata(std::map<std::string, std::string> zelto = {}) {
  return ThreeMFMetadata{"Bac", std::nullopt, std::nullopt, creation, "Zelto 1.0", std::move(zelto)};
}

// One triangle spanning x from `minX` to `maxX` and z from `minZ` to `minZ + 5`.
ThreeMFObject slab(std::string name, float minX, float maxX, float minZ = 0) {
  return ThreeMFObject{std::move(name), Mesh{{{minX, 0, minZ}, {maxX, 0, minZ}, {minX, 1, minZ + 5}}, {{0, 1, 2}}}};
}

// The build item lines of a model.
std::vector<std::string> items(const std::string& model) {
  std::vector<std::string> lines;
  for (std::size_t at = model.find("<item "); at != std::string::npos; at = model.find("<item ", at + 1)) {
    lines.push_back(model.substr(at, model.find('\n', at) - at));
  }
  return lines;
}

TEST(ThreeMFWriterTests, TheWholeModelOfOneTriangle) {
  const std::string model = ThreeMFWriter::modelXML({slab("Cale", -1.5f, 2, 3)}, metadata(), LengthUnit::millimeters);
  EXPECT_EQ(model,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<model unit=\"millimeter\" xml:lang=\"und\" "
            "xmlns=\"http://schemas.microsoft.com/3dmanufacturing/core/2015/02\">\n"
            "<metadata name=\"Title\">Bac</metadata>\n"
            "<metadata name=\"Application\">Zelto 1.0</metadata>\n"
            "<metadata name=\"CreationDate\">2026-03-14</metadata>\n"
            "<resources>\n"
            "<object id=\"1\" type=\"model\" name=\"Cale\">\n"
            "<mesh>\n<vertices>\n"
            "<vertex x=\"-1.5\" y=\"0\" z=\"3\"/>\n"
            "<vertex x=\"2\" y=\"0\" z=\"3\"/>\n"
            "<vertex x=\"-1.5\" y=\"1\" z=\"8\"/>\n"
            "</vertices>\n<triangles>\n"
            "<triangle v1=\"0\" v2=\"1\" v3=\"2\"/>\n"
            "</triangles>\n</mesh>\n</object>\n"
            "</resources>\n<build>\n"
            "<item objectid=\"1\" transform=\"1 0 0 0 1 0 0 0 1 1.5 0 -3\"/>\n"
            "</build>\n</model>\n");
}

TEST(ThreeMFWriterTests, ThePackageHoldsThreeEntriesInOrder) {
  const std::vector<ThreeMFObject> objects{slab("A", 0, 10)};
  const std::vector<std::uint8_t> zip = ThreeMFWriter::data(objects, metadata(), LengthUnit::millimeters);
  const std::vector<testing::ZipEntryRead> entries = testing::readZip(zip);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "[Content_Types].xml");
  EXPECT_EQ(entries[0].contents,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">\n"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>\n"
            "<Default Extension=\"model\" ContentType=\"application/vnd.ms-package.3dmanufacturing-3dmodel+xml\"/>\n"
            "</Types>");
  EXPECT_EQ(entries[1].name, "_rels/.rels");
  EXPECT_EQ(entries[1].contents,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">\n"
            "<Relationship Target=\"/3D/3dmodel.model\" Id=\"rel0\" "
            "Type=\"http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel\"/>\n"
            "</Relationships>");
  EXPECT_EQ(entries[2].name, "3D/3dmodel.model");
  EXPECT_EQ(entries[2].contents, ThreeMFWriter::modelXML(objects, metadata(), LengthUnit::millimeters));
}

TEST(ThreeMFWriterTests, Numbers) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{10, "10"},     {10.25, "10.25"}, {1.0 / 3, "0.3333"}, {-0.00001, "0"},       {2.00004, "2"},
               {-2.5, "-2.5"}, {0.1, "0.1"},     {-7, "-7"},          {-1.0 / 3, "-0.3333"}, {0.125, "0.125"}};
  for (const auto& c : cases) EXPECT_EQ(ThreeMFWriter::number(c.value), c.text) << c.value;
  EXPECT_THROW((void)ThreeMFWriter::number(1e300), ExportError);
  EXPECT_THROW((void)ThreeMFWriter::number(std::nan("")), ExportError);
}

TEST(ThreeMFWriterTests, ObjectsStandSideBySideOnTheBed) {
  const std::vector<ThreeMFObject> objects{slab("a", -10, 10), slab("b", 0, 30, 3)};
  EXPECT_EQ(items(ThreeMFWriter::modelXML(objects, metadata(), LengthUnit::millimeters)),
            (std::vector<std::string>{"<item objectid=\"1\" transform=\"1 0 0 0 1 0 0 0 1 10 0 0\"/>",
                                      "<item objectid=\"2\" transform=\"1 0 0 0 1 0 0 0 1 25 0 -3\"/>"}));
  const std::string inches = ThreeMFWriter::modelXML(objects, metadata(), LengthUnit::inches);
  EXPECT_THAT(inches, HasSubstr("<model unit=\"inch\""));
  EXPECT_THAT(inches, HasSubstr("<vertex x=\"1.1811\" y=\"0\" z=\"0.1181\"/>"));  // 30 mm, 3 mm
  EXPECT_EQ(items(inches),
            (std::vector<std::string>{"<item objectid=\"1\" transform=\"1 0 0 0 1 0 0 0 1 0.3937 0 0\"/>",
                                      "<item objectid=\"2\" transform=\"1 0 0 0 1 0 0 0 1 0.9843 0 -0.1181\"/>"}));
}

TEST(ThreeMFWriterTests, ObjectsAValidModelCannotHoldAreLeftOutAndKeepTheirNumber) {
  const std::vector<ThreeMFObject> objects{slab("a", 0, 10), ThreeMFObject{"empty", Mesh{}},
                                           ThreeMFObject{"points", Mesh{{{100, 0, 0}, {200, 0, 0}, {300, 0, 0}}, {}}},
                                           slab("d", 0, 10)};
  const std::string model = ThreeMFWriter::modelXML(objects, metadata(), LengthUnit::millimeters);
  EXPECT_THAT(model, HasSubstr("<object id=\"1\""));
  EXPECT_THAT(model, Not(HasSubstr("<object id=\"2\"")));
  EXPECT_THAT(model, Not(HasSubstr("<object id=\"3\"")));
  EXPECT_THAT(model, HasSubstr("<object id=\"4\""));
  EXPECT_EQ(items(model), (std::vector<std::string>{"<item objectid=\"1\" transform=\"1 0 0 0 1 0 0 0 1 0 0 0\"/>",
                                                    "<item objectid=\"4\" transform=\"1 0 0 0 1 0 0 0 1 15 0 0\"/>"}));
  const std::string none = ThreeMFWriter::modelXML({}, metadata(), LengthUnit::millimeters);
  EXPECT_THAT(none, HasSubstr("<resources>\n</resources>\n<build>\n</build>\n</model>\n"));
}

TEST(ThreeMFWriterTests, MetadataLinesAndTheProductNamespace) {
  ThreeMFMetadata full = metadata({{"template", "storage.bin"}, {"recipe", "{}"}, {"parameters", "{\"a\":1}"}});
  full.designer = "Léa";
  full.description = "Deux\nlignes";
  const std::string model = ThreeMFWriter::modelXML({}, full, LengthUnit::millimeters);
  EXPECT_THAT(model, HasSubstr(" xmlns:zelto=\"https://zelto.io/3mf/metadata/1\">\n"
                               "<metadata name=\"Title\">Bac</metadata>\n"
                               "<metadata name=\"Designer\">Léa</metadata>\n"
                               "<metadata name=\"Description\">Deux\nlignes</metadata>\n"
                               "<metadata name=\"Application\">Zelto 1.0</metadata>\n"
                               "<metadata name=\"CreationDate\">2026-03-14</metadata>\n"
                               "<metadata name=\"zelto:parameters\">{&quot;a&quot;:1}</metadata>\n"
                               "<metadata name=\"zelto:recipe\">{}</metadata>\n"
                               "<metadata name=\"zelto:template\">storage.bin</metadata>\n<resources>"));

  ThreeMFMetadata sparse = metadata({{"template", ""}});
  sparse.title = "";
  sparse.description = "";
  const std::string declared = ThreeMFWriter::modelXML({}, sparse, LengthUnit::millimeters);
  EXPECT_THAT(declared, HasSubstr("xmlns:zelto="));
  EXPECT_THAT(declared, Not(HasSubstr("zelto:template")));
  EXPECT_THAT(declared, Not(HasSubstr("Title")));
  EXPECT_THAT(declared, Not(HasSubstr("Description")));
  EXPECT_THAT(declared, HasSubstr("CreationDate"));
  EXPECT_THAT(ThreeMFWriter::modelXML({}, metadata(), LengthUnit::millimeters), Not(HasSubstr("xmlns:zelto")));
}

TEST(ThreeMFWriterTests, TextIsEscapedIntoWellFormedXml) {
  const struct {
    std::string text;
    std::string element;
    std::string attribute;
  } cases[] = {
      {"a&amp;b", "a&amp;amp;b", "a&amp;amp;b"},
      {"<\"x\">'", "&lt;&quot;x&quot;&gt;'", "&lt;&quot;x&quot;&gt;'"},
      {"t\tl\nc\r", "t\tl\nc\r", "t&#9;l&#10;c&#13;"},
      {std::string("nul\0bell\a", 9),
       "nul\xEF\xBF\xBD"
       "bell\xEF\xBF\xBD",
       "nul\xEF\xBF\xBD"
       "bell\xEF\xBF\xBD"},
      {"bad \xC3 and \xEF\xBF\xBF", "bad \xEF\xBF\xBD and \xEF\xBF\xBD", "bad \xEF\xBF\xBD and \xEF\xBF\xBD"},
      {"été ✓", "été ✓", "été ✓"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ThreeMFWriter::metadataElement("Title", c.text), "<metadata name=\"Title\">" + c.element + "</metadata>");
    const std::string model =
        ThreeMFWriter::modelXML({ThreeMFObject{c.text, slab("", 0, 1).mesh}}, metadata(), LengthUnit::millimeters);
    EXPECT_THAT(model, HasSubstr("name=\"" + c.attribute + "\">")) << c.text;
  }
  EXPECT_EQ(ThreeMFWriter::metadataElement("Title", std::string()), "");
  EXPECT_EQ(ThreeMFWriter::metadataElement("Title", std::nullopt), "");
}

TEST(ThreeMFWriterTests, MeshesNoFileCanHoldAreRefused) {
  const ThreeMFObject broken{"x", Mesh{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 7}}}};
  EXPECT_THROW((void)ThreeMFWriter::data({slab("a", 0, 1), broken}, metadata(), LengthUnit::millimeters), ExportError);
}

}  // namespace threeMFWriterTests
}  // namespace zelto
