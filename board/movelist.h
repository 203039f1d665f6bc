// The undo history of the board in play: one record per move with the faces it took off the board
// and out of the holding cells, so the last move can be taken back.
#pragma once
#include <list>
#include <memory>

class MoveList {
 public:
  int tile1 = 0;      // first board tile of the move, -1 when none left the board
  int tile2 = 0;      // second board tile, -1 when at most one left the board
  int img1 = 0;       // faces those positions showed when the move was recorded
  int img2 = 0;
  int slot1 = 0;      // kind 0: holding cell filled (0/1) or -1; kinds 1, 2: face of cell 0 or -1
  int slot2 = 0;      // the same for a second cell / cell 1
  int moveType = 0;   // 0 board tiles left the board, 1 the two cells matched, 2 a tile matched a cell

  using Ref = std::shared_ptr<MoveList>;
  static std::shared_ptr<std::list<Ref>> list;

  // Records a move (before its faces are cleared) and scores it.
  static int add(int tile1, int tile2, int slot1, int slot2, int moveType);
  // Takes back the last move in two steps, so that the board screen can show its tiles flying back
  // in between: undoBegin fades the holding cells (out for those the move filled, back in for those
  // it emptied) and returns the move, still last in the history (nullptr when there is none);
  // undoEnd puts its faces back on the board, drops it, takes back its score and charges 200 points.
  static Ref undoBegin();
  static int undoEnd();
  // Both steps with nothing in between.
  static int goback();
  static int free();
  static int hasMoves();
};
