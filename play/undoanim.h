// The undo animation: the tiles of a taken-back move fly back onto the board along half ellipses,
// the first from the left edge of the screen and the second from the right, trailing sparkles.
#pragma once
#include "shell/particles.h"

// Takes back the last move of the board in play: its holding cells start fading, its tiles fly back
// (UndoAnim), then their faces are back on the board and the score is taken back. Nothing without a
// move.
void TakeBackMove();

// Plays the flight of tile1 (and tile2 when > -1) back to their places with faces img1 and img2,
// 36 frames that own the screen. The faces are put back by the caller afterwards. Always 0.
int UndoAnim(int tile1, int tile2, int img1, int img2);

// The board draw of those frames: as DrawMap, with the two flying tiles drawn at their places on the
// arcs for angle (degrees, -180 .. 0), blocked tiles always dimmed, and each flying tile's emitter
// (when given) moved along with it. Always 0.
int DrawMapUNDO(float scale, int recenter, int tile1, int tile2, int angle, float arc1, float arc2, int img1,
                int img2, const tEmitterRef& emitter1, const tEmitterRef& emitter2);
