// The same values give the same part: built again in the same process, one after the other or
// several at once, a template gives exactly the same mesh. Memory layout changed from one build to
// the next and used to change the triangulation, and with it the exported file.

#include <gtest/gtest.h>

#include <cstddef>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto {
namespace templateRepeatabilityTests {

struct RepeatCase {
  const char* id;
  std::size_t example;
};

// Templates whose builds chain many Booleans, with hulls, coplanar contacts and cutter grids.
const RepeatCase repeatCases[] = {
    {"box.hinged", 0}, {"box.hinged", 1}, {"box.compartments", 0}, {"home.planter", 0}, {"workshop.screws", 0},
};

Mesh built(const TemplateDescriptor& descriptor, const ParameterValues& values) {
  return descriptor.build(values, PrintProfile::standard()).toMesh();
}

class TemplateRepeatability : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(TemplateRepeatability, BuildsGiveTheSameMeshOneAfterTheOtherAndAtOnce) {
  const std::optional<TemplateDescriptor> descriptor = TemplateRegistry::descriptor(TemplateID(GetParam().id));
  ASSERT_TRUE(descriptor.has_value());
  ASSERT_LT(GetParam().example, descriptor->examples().size());
  const ParameterValues values = descriptor->examples()[GetParam().example];
  const Mesh first = built(*descriptor, values);
  ASSERT_FALSE(first.isEmpty());
  for (int round = 1; round < 2; ++round) {
    const Mesh again = built(*descriptor, values);
    EXPECT_TRUE(again == first) << "build " << round << ": " << again.triangles.size() << " triangles, first "
                                << first.triangles.size();
  }
  std::vector<std::future<Mesh>> concurrent;
  for (int i = 0; i < 2; ++i) {
    concurrent.push_back(std::async(std::launch::async, [&] { return built(*descriptor, values); }));
  }
  for (std::size_t i = 0; i < concurrent.size(); ++i) {
    const Mesh again = concurrent[i].get();
    EXPECT_TRUE(again == first) << "concurrent build " << i << ": " << again.triangles.size() << " triangles, first "
                                << first.triangles.size();
  }
}

INSTANTIATE_TEST_SUITE_P(Templates, TemplateRepeatability, ::testing::ValuesIn(repeatCases),
                         [](const ::testing::TestParamInfo<RepeatCase>& info) {
                           std::string name = info.param.id;
                           for (char& c : name) {
                             if (c == '.') c = '_';
                           }
                           return name + "_example" + std::to_string(info.param.example + 1);
                         });

}  // namespace templateRepeatabilityTests
}  // namespace zelto
