// The undo animation: the tiles of a taken-back move fly back onto the board.
#pragma once

// Plays the flight of tile1 (and tile2 when > -1) back to their places with faces img1 and img2.
int UndoAnim(int tile1, int tile2, int img1, int img2);
