// Layout list and layout thumbnails of the level-select screen.
#include "play/levelselect_list.h"

#include <cstring>

#include "platform/image.h"
#include "platform/stream.h"
#include "platform/strings.h"
#include "platform/system.h"
#include "shell/fatalstop.h"
#include "shell/globals.h"
#include "shell/tables.h"

using namespace platform;

levelList::State levelList::st;

namespace {

constexpr const char* kListMissing = "N\xe3o foi poss\xedvel ler a lista de fases!";

bool NamesLayout(const std::string& line) {
  return line.size() > 4 && Lower(Right(line, 4)) == ".lay";
}

}  // namespace

int32_t levelList::read() {
  st.fileCount = -1;
  if (st.list.empty()) st.list.assign(capacity, std::string());
  StreamRef in = OpenStream(program.dataPath + "data/layouts/level_list.txt", true, false);
  if (!in) {
    // The game's archive holds the list: one it lacks is damaged or not the game's.
    NeededMemberUnusable();
    Notify(kListMissing, false);
  } else {
    while (!Eof(in) && !in->failed) {
      std::string line = Trim(ReadLine(in));
      if (st.fileCount + 1 < capacity && NamesLayout(line)) st.list[static_cast<size_t>(++st.fileCount)] = line;
    }
    // A list that is there but damaged is the damaged archive, never a shorter list; so is the
    // game's own list naming no layout (emptied).
    if (!ReadsSoundToEnd(in)) DamagedArchiveStop();
    CloseStream(in);
    if (st.fileCount < 0) NeededMemberUnusable();
  }
  Sort();
  return st.fileCount;
}

int32_t levelList::Sort() {
  for (size_t i = 1; i < st.list.size(); ++i) {
    if (Trim(st.list[i]).empty()) continue;
    std::string name = std::move(st.list[i]);
    size_t j = i;
    while (j > 0 && TextLess(name, st.list[j - 1])) {
      st.list[j] = std::move(st.list[j - 1]);
      --j;
    }
    st.list[j] = std::move(name);
  }
  return 0;
}

void levelList::drop() { st.list.clear(); }

std::string levelList::at(int32_t slot) {
  if (slot < 0 || static_cast<size_t>(slot) >= st.list.size()) return std::string();
  return st.list[static_cast<size_t>(slot)];
}

int32_t SL_loadmap(const std::string& url) {
  std::memset(levelList::st.map, 0, sizeof levelList::st.map);
  StreamRef in = OpenStream("littleendian::" + url, true, false);
  if (!in) return 0;
  ReadLine(in);
  ReadLine(in);
  std::vector<uint8_t> grid = LoadByteArray(in);
  // A damaged layout is the damaged archive, as when the board reads it.
  if (!ReadsSoundToEnd(in)) DamagedArchiveStop();
  CloseStream(in);
  const size_t cells = static_cast<size_t>(GRID_LAYERS) * GRID_ROWS * GRID_COLS;
  const size_t n = grid.size() < cells ? grid.size() : cells;
  for (size_t k = 0; k < n; ++k) {
    if (grid[k] != '1') continue;
    const size_t layer = k / (GRID_ROWS * GRID_COLS);
    const size_t row = (k / GRID_COLS) % GRID_ROWS;
    const size_t col = k % GRID_COLS;
    levelList::st.map[layer][row][col] = 1;
  }
  return 1;
}

ImageRef SL_DrawMap(const ImageRef& smallTile) {
  PixmapRef pix = CreatePixmap(128, 128, PF_RGBA8888, 4);
  ClearPixels(pix, 0);
  PixmapRef tile = LockImage(smallTile, 0, true, false);
  if (tile) {
    for (int layer = 0; layer < GRID_LAYERS; ++layer)
      for (int row = 0; row < GRID_ROWS; ++row)
        for (int col = 0; col < GRID_COLS; ++col) {
          if (levelList::st.map[layer][row][col] != 1) continue;
          const int x = static_cast<int>(3.0 * col + 1.25 * (4 - layer));
          const int y = static_cast<int>(3.5 * row + static_cast<double>(1.4f) * (4 - layer));
          Paste(pix, tile, x, y);
        }
  }
  return LoadImage(pix, -1);
}
