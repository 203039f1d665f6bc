// The board layer's reset.
#include "board/reset.h"

#include "board/animfall.h"
#include "board/animgather.h"
#include "board/draw.h"
#include "board/gamemessage.h"
#include "board/model.h"
#include "board/movelist.h"
#include "board/scoring.h"

void ResetBoardState() {
  // The new state brings a fresh deck, two empty maps and no holding cells.
  board = BoardState{};
  TScore::st = TScore::State{};
  MoveList::list = std::make_shared<std::list<MoveList::Ref>>();
  FadingTiles::List.clear();
  // Only the list is replaced; a whole new State would drop the font.
  GameMessage::st.list = std::make_shared<std::list<GameMessage::Ref>>();
  FallingTile::st = FallingTile::State{};
  MovingTiles::st = MovingTiles::State{};
}
