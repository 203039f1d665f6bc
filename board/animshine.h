// The sparkles over a tile that leaves the board: a particle effect and a sound chosen by the kind of
// its face (seasons, winds, flowers, fire, or plain sparks), and the tile's fading copy.
#pragma once

// index: a position of tileMap, or -1; group: the face kind 0..4, or -1 to take it from the tile;
// x, y: the effect's centre in display pixels, a negative value meaning the centre of the tile;
// forceSound: play the kind's sound even while it is playing. Call while the tile still holds its
// face; a centre taken from the tile also queues its fading copy. Always 0.
int AddShineFX(int index, int group, float x, float y, int forceSound);
