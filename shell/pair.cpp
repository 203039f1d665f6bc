// The removal-step list shared by the deal and the reshuffle.
#include "shell/pair.h"

int tPair::count = 0;
std::vector<std::shared_ptr<tPair>> pairList(PAIR_LIST_SIZE);

void tPair::init() {
  pairList.clear();
  pairList.reserve(PAIR_LIST_SIZE);
  for (int i = 0; i < PAIR_LIST_SIZE; ++i) pairList.push_back(std::make_shared<tPair>());
  count = 0;
}

void tPair::addPos(int a, int b) {
  // A board records at most 72 pairs; never write past the list.
  if (count < 0 || count >= static_cast<int>(pairList.size())) return;
  if (!pairList[count]) pairList[count] = std::make_shared<tPair>();
  pairList[count]->pos1 = a;
  pairList[count]->pos2 = b;
  ++count;
}

void tPair::free() { pairList.clear(); }
