// Neighbour lists of a board's positions, built once from their places, so that "is this position
// free" looks at a handful of neighbours instead of the whole board. Used by the deal's removal pass,
// which asks the question thousands of times per deal; the answer equals IsFree's for the same faces.
#pragma once
#include <vector>

#include "board/model.h"

class FreeIndex {
 public:
  // Lists, for each index 0 .. n - 1 of the board, the positions that can cover it and the ones that
  // can flank it on its left and on its right.
  void build(const tMap& board, int n);
  // Free under the given faces (face[j] == -1: no tile at j). A position without a face is free.
  bool isFree(int i, const int* face) const;
  int size() const { return static_cast<int>(start_.size()) - 1; }
  // The positions that can cover or flank position i: only their leaving can free it.
  template <class F>
  void forEachBearing(int i, F&& f) const {
    for (int e = start_[i]; e < start_[i + 1]; ++e) f(other_[e]);
  }

 private:
  // For position i: entries start_[i] .. start_[i + 1] - 1 of kind_/other_ (0 above, 1 left, 2 right).
  std::vector<int> start_;
  std::vector<int> other_;
  std::vector<unsigned char> kind_;
};
