// The arcade layout list and the layout thumbnails of the level-select screen. The list is read from
// "data/layouts/level_list.txt" and sorted by code unit; a name's slot is the layout's number in the
// records and the player counters. A thumbnail is a 128 x 128 picture of a layout's tiles, one small
// tile per tile, the five layers stacked with an offset.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

// The thumbnail grid's size.
constexpr int GRID_LAYERS = 5;
constexpr int GRID_ROWS = 20;
constexpr int GRID_COLS = 34;

struct levelList {
  static constexpr int capacity = 999;   // slots 0..998

  // The list's state; a fresh State is the state before start-up.
  struct State {
    // The names, ascending from slot 0, "" after the last; no slots at all once dropped.
    std::vector<std::string> list = std::vector<std::string>(capacity);
    // Slot of the last name, -1 when there is none.
    int32_t fileCount = -1;
    // The thumbnail grid of the layout SL_loadmap read last: [layer][row][column], 1 where a tile stands.
    int map[GRID_LAYERS][GRID_ROWS][GRID_COLS] = {};
  };
  static State st;

  // Reads and sorts the list file; returns fileCount. A file that cannot be opened shows its notice
  // and keeps no name; one that is there but damaged is the damaged-archive stop. A dropped list is
  // created afresh first.
  static int32_t read();
  // Stable insertion sort of all slots by code unit; blank slots stay where they are. Always 0.
  static int32_t Sort();
  // Leaves the list with no slots (the screen's clean-up); the next read starts from a fresh one.
  static void drop();
  // The name in a slot; "" for a slot the list does not have.
  static std::string at(int32_t slot);
};

// Reads the occupancy grid of the layout at url into map (all 0 first). 1 when the file opened, 0
// when not; a damaged file is the damaged-archive stop. A grid cut short leaves its missing cells
// empty.
int32_t SL_loadmap(const std::string& url);
// A new 128 x 128 thumbnail of the grid in map, built from the first frame of smallTile. Pastes are
// clipped to the picture, so an oversized small tile cannot write outside it.
platform::ImageRef SL_DrawMap(const platform::ImageRef& smallTile);
