#pragma once
// BoneWeight: up to four bones that move one vertex of a skinned mesh, with weights summing to 1.

namespace engine {

struct BoneWeight {
  int bone[4] = {0, 0, 0, 0};
  float weight[4] = {1, 0, 0, 0};
};

}  // namespace engine
