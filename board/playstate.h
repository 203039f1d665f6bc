// The play flags of the board in play (BoardState, board/model.h), shared by the board loop, its
// interface and the screens that book or resume a board.
#pragma once
#include "board/model.h"
