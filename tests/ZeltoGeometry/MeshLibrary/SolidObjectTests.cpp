#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/MeshLibrary.hpp"
#include "ZeltoGeometry/MeshLibrary/SolidObject.hpp"

namespace zelto::meshlib {

TEST(SolidObject, KeepsItsMeshAndStatus) {
  TriangleMesh mesh;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  mesh.triangles = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}};
  zb_solid* solid = newSolid(mesh, 2);
  const SolidResult& result = resultOf(*solid);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.mesh.triangles.size(), 4u);
  zb_solid copy{solid->node};
  EXPECT_EQ(&resultOf(copy), &result);
  delete solid;
}

// A chain of cubes each overlapping the last by half: (((c0 ∪ c1) − c2) ∪ c3) ..., every handle
// but the chain's own released, and weak references to every node.
struct CubeChain {
  zb_solid* last = nullptr;
  std::vector<std::weak_ptr<const SolidNode>> nodes;

  explicit CubeChain(int links) {
    last = zb_cube(2, 2, 2, false);
    nodes.push_back(last->node);
    for (int i = 1; i <= links; ++i) {
      zb_solid* cube = cubeAt(i);
      zb_solid* next = zb_boolean(last, cube, i % 2 == 0 ? zbSubtract : zbAdd);
      nodes.push_back(cube->node);
      nodes.push_back(next->node);
      zb_release(cube);
      zb_release(last);
      last = next;
    }
  }
  ~CubeChain() { zb_release(last); }

  static zb_solid* cubeAt(int i) {
    zb_solid* cube = zb_cube(2, 2, 2, false);
    zb_solid* moved = zb_translate(cube, i, 0.5 * (i % 3), 0.25 * (i % 2));
    zb_release(cube);
    return moved;
  }

  std::size_t alive() const {
    std::size_t count = 0;
    for (const auto& node : nodes) count += node.expired() ? 0 : 1;
    return count;
  }
};

TEST(SolidObject, LetsItsOperandsGoOnceComputed) {
  CubeChain chain(6);
  EXPECT_EQ(chain.alive(), chain.nodes.size());
  const double volume = zb_volume(chain.last);
  EXPECT_GT(volume, 8.0);
  EXPECT_EQ(zb_status(chain.last), 0);
  // Only the result stands: the operands, merged into its batches or computed on their own, are
  // gone, and asking again gives the same.
  EXPECT_EQ(chain.alive(), 1u);
  EXPECT_EQ(zb_volume(chain.last), volume);
}

TEST(SolidObject, OperandsSharedByConsumersOnSeveralThreads) {
  // Consumers on four threads share the chain's pending nodes: each merges them into its batch or
  // takes the result another computed, and each adds its cube, apart from the chain, to the chain.
  for (int round = 0; round < 4; ++round) {
    CubeChain chain(8);
    std::vector<zb_solid*> consumers;
    for (int k = 0; k < 4; ++k) {
      zb_solid* cube = CubeChain::cubeAt(20 + k);
      consumers.push_back(zb_boolean(chain.last, cube, zbAdd));
      zb_release(cube);
    }
    std::vector<std::future<double>> volumes;
    for (zb_solid* consumer : consumers) {
      volumes.push_back(std::async(std::launch::async, [consumer] { return zb_volume(consumer); }));
    }
    std::vector<double> got;
    for (auto& volume : volumes) got.push_back(volume.get());
    const double expected = zb_volume(chain.last) + 8.0;
    for (const double volume : got) EXPECT_NEAR(volume, expected, 1e-9 * expected);
    for (zb_solid* consumer : consumers) zb_release(consumer);
  }
}

}  // namespace zelto::meshlib
