// One removal step of a deal or reshuffle, or the result of the hint search: two position indices of
// tileMap (-1 stands for a holding cell in a hint). The deal records its steps in pairList.
#pragma once
#include <memory>
#include <vector>

struct tPair {
  int pos1 = 0;
  int pos2 = 0;

  static int count;            // entries of pairList in use
  static void init();          // pairList becomes 99 fresh pairs; count 0
  static void addPos(int a, int b);
  static void free();          // releases every entry; pairList becomes empty; count stays
};

// Room for 99 removal steps (a board has at most 72 pairs).
constexpr int PAIR_LIST_SIZE = 99;
extern std::vector<std::shared_ptr<tPair>> pairList;
