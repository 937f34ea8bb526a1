#include "ZeltoMCP/Sharing/InboxFiles.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ZeltoFoundation/Files/FileWriteError.hpp"
#include "ZeltoFoundation/Support/TemporaryFolder.hpp"

namespace zelto {
namespace inboxFilesTests {

using testing::bytes;
using testing::contents;
using testing::names;
using testing::TemporaryFolder;

TEST(InboxFilesTests, TakenNamesGetTheFirstSuffixFreeForBothFiles) {
  const TemporaryFolder folder;
  std::ofstream(folder.path() / "T.zelto") << "earlier";
  std::ofstream(folder.path() / "T 2.stl") << "a mesh without its document";

  InboxFiles files(folder.path(), "T", ".zelto", ".stl");
  EXPECT_EQ(files.placeDocument(bytes("document")), folder.path() / "T 3.zelto");
  EXPECT_EQ(files.placeMesh(bytes("mesh")), folder.path() / "T 3.stl");
  EXPECT_EQ(contents(folder.path() / "T.zelto"), "earlier");
  EXPECT_EQ(contents(folder.path() / "T 3.zelto"), "document");
  EXPECT_EQ(names(folder.path()), (std::set<std::string>{"T.zelto", "T 2.stl", "T 3.zelto", "T 3.stl"}));

  // Without a mesh file, a mesh name in the way does not matter.
  InboxFiles alone(folder.path(), "T", ".zelto", std::nullopt);
  EXPECT_EQ(alone.placeDocument(bytes("again")), folder.path() / "T 2.zelto");
}

TEST(InboxFilesTests, AMeshNameTakenMeanwhileMovesTheDocumentAlong) {
  const TemporaryFolder folder;
  InboxFiles files(folder.path(), "T", ".zelto", ".3mf");
  ASSERT_EQ(files.placeDocument(bytes("document")), folder.path() / "T.zelto");
  std::ofstream(folder.path() / "T.3mf") << "another writer's";
  std::ofstream(folder.path() / "T 2.zelto") << "another document";
  EXPECT_EQ(files.placeMesh(bytes("mesh")), folder.path() / "T 3.3mf");
  EXPECT_EQ(files.documentPath(), folder.path() / "T 3.zelto");
  EXPECT_EQ(contents(folder.path() / "T 3.zelto"), "document");
  EXPECT_EQ(contents(folder.path() / "T.3mf"), "another writer's");
  EXPECT_EQ(names(folder.path()), (std::set<std::string>{"T.3mf", "T 2.zelto", "T 3.zelto", "T 3.3mf"}));
}

TEST(InboxFilesTests, WritersInParallelNeverShareAName) {
  const TemporaryFolder folder;
  constexpr int perThread = 20;
  const auto create = [&folder](const std::string& tag) {
    for (int index = 0; index < perThread; ++index) {
      InboxFiles files(folder.path(), "Same second", ".zelto", ".stl");
      files.placeDocument(bytes(tag + std::to_string(index)));
      files.placeMesh(bytes(tag + std::to_string(index)));
    }
  };
  std::thread first(create, "a");
  std::thread second(create, "b");
  first.join();
  second.join();
  const std::set<std::string> placed = names(folder.path());
  EXPECT_EQ(placed.size(), 4u * perThread);
  std::set<std::string> documents;
  for (const std::string& name : placed) {
    if (name.ends_with(".zelto")) {
      documents.insert(contents(folder.path() / name));
      const std::string mesh = name.substr(0, name.size() - 6) + ".stl";
      EXPECT_EQ(contents(folder.path() / mesh), contents(folder.path() / name)) << "a document beside its own mesh";
    }
  }
  EXPECT_EQ(documents.size(), 2u * perThread) << "every document kept";
}

TEST(InboxFilesTests, AFolderThatCannotBeMadeLeavesNothing) {
  const TemporaryFolder folder;
  std::ofstream(folder.path() / "Inbox") << "x";
  InboxFiles files(folder.path() / "Inbox", "T", ".zelto", std::nullopt);
  EXPECT_THROW(files.placeDocument(bytes("document")), FileWriteError);
  EXPECT_EQ(names(folder.path()), std::set<std::string>{"Inbox"});
}

}  // namespace inboxFilesTests
}  // namespace zelto
