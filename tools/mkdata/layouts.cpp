// Layouts: compiles the readable sources data/layouts/NNNN-name.txt into the ".lay" members and
// writes level_list.txt. A source holds "id", "name" and, per non-empty layer, "layer N" followed by
// up to 20 rows of up to 34 cells: '#' is the top-left cell of a tile, '+' the rest of its 2x2
// footprint, '.' empty; lines starting with ';' are comments.
//
// Every layout must be playable: an even count of 2..144 tiles, inside the grid, no overlap in a
// layer, every upper tile resting fully on the layer below, and dealable by random removal of free
// pairs (the game's deal restarts from scratch whenever it gets stuck, so a layout that rarely
// empties would hang it).
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/mkdata/draw.h"
#include "tools/mkdata/generator.h"

namespace {

constexpr int kCols = 34, kRows = 20, kLayers = 5, kMaxTiles = 144;
constexpr int kDealTrials = 200;
constexpr double kMinDealRate = 0.2;

struct Tile { int x, y, layer; };

struct Layout {
  std::string id, name;
  std::vector<Tile> tiles;  // in file order: layer, row, column
};

std::string where(const std::string& file, int layer, int row, int col) {
  return file + ": layer " + std::to_string(layer) + ", row " + std::to_string(row) + ", column " +
         std::to_string(col);
}

Layout parse(const std::string& file, const std::string& text) {
  Layout lay;
  // grid[layer][row][col]
  std::vector<std::array<std::string, kRows>> grid(kLayers);
  for (auto& g : grid) g.fill(std::string(kCols, '.'));
  std::istringstream in(text);
  std::string line;
  int lineNo = 0, layer = -1, row = 0;
  std::array<bool, kLayers> seen{};
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == ';') continue;
    if (line.empty() && layer < 0) continue;  // blank lines inside a layer are empty rows
    auto fail = [&](const std::string& msg) { throw mkdata::Error(file + ": line " + std::to_string(lineNo) + ": " + msg); };
    if (line.rfind("id ", 0) == 0) { lay.id = line.substr(3); layer = -1; continue; }
    if (line.rfind("name ", 0) == 0) { lay.name = line.substr(5); layer = -1; continue; }
    if (line.rfind("layer ", 0) == 0) {
      std::string n = line.substr(6);
      if (n.size() != 1 || n[0] < '0' || n[0] >= '0' + kLayers) fail("layer must be 0 to 4");
      layer = n[0] - '0';
      if (seen[layer]) fail("layer " + n + " given twice");
      seen[layer] = true;
      row = 0;
      continue;
    }
    if (layer < 0) fail("expected 'id', 'name' or 'layer N'");
    if (row >= kRows) {
      size_t c = line.find_first_of("#+");
      if (c == std::string::npos) continue;  // empty rows past the grid are harmless
      throw mkdata::Error(where(file, layer, row, static_cast<int>(c)) + ": tile outside the grid (more than 20 rows)");
    }
    for (size_t c = 0; c < line.size(); ++c) {
      char ch = line[c];
      if (ch != '.' && ch != '#' && ch != '+')
        throw mkdata::Error(where(file, layer, row, static_cast<int>(c)) + ": unknown cell '" + std::string(1, ch) + "'");
      if (c >= static_cast<size_t>(kCols)) {
        if (ch != '.') throw mkdata::Error(where(file, layer, row, static_cast<int>(c)) + ": tile outside the grid");
        continue;
      }
      grid[layer][row][c] = ch;
    }
    ++row;
  }
  if (lay.id.empty()) throw mkdata::Error(file + ": no 'id' line");
  if (lay.name.empty()) throw mkdata::Error(file + ": no 'name' line");

  // Tiles and their footprints: every footprint cell must be drawn, and no two may share a cell.
  for (int l = 0; l < kLayers; ++l) {
    std::array<std::array<int, kCols>, kRows> owner;
    for (auto& r : owner) r.fill(-1);
    for (int y = 0; y < kRows; ++y)
      for (int x = 0; x < kCols; ++x) {
        if (grid[l][y][x] != '#') continue;
        if (x > kCols - 2 || y > kRows - 2)
          throw mkdata::Error(where(file, l, y, x) + ": tile outside the grid");
        int idx = static_cast<int>(lay.tiles.size());
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx) {
            int o = owner[y + dy][x + dx];
            if (o >= 0) {
              const Tile& t = lay.tiles[o];
              throw mkdata::Error(where(file, l, y, x) + ": tile overlaps the tile at row " + std::to_string(t.y) +
                                  ", column " + std::to_string(t.x));
            }
            owner[y + dy][x + dx] = idx;
          }
        lay.tiles.push_back({x, y, l});
      }
    for (int y = 0; y < kRows; ++y)
      for (int x = 0; x < kCols; ++x) {
        char ch = grid[l][y][x];
        if (ch == '+' && owner[y][x] < 0)
          throw mkdata::Error(where(file, l, y, x) + ": '+' outside any tile");
        if (ch == '.' && owner[y][x] >= 0)
          throw mkdata::Error(where(file, l, y, x) + ": '.' inside the tile at its upper left (use '+')");
      }
  }
  return lay;
}

bool overlaps(const Tile& a, const Tile& b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; }

// Removes random free pairs until the board is empty or stuck; true when it empties.
class DealSimulator {
 public:
  explicit DealSimulator(const std::vector<Tile>& tiles) : n_(static_cast<int>(tiles.size())) {
    above_.resize(n_);
    left_.resize(n_);
    right_.resize(n_);
    for (int i = 0; i < n_; ++i)
      for (int j = 0; j < n_; ++j) {
        if (i == j) continue;
        const Tile &a = tiles[i], &b = tiles[j];
        if (b.layer > a.layer && overlaps(a, b)) above_[i].push_back(j);
        if (b.layer == a.layer && std::abs(b.y - a.y) <= 1) {
          if (b.x == a.x - 2) left_[i].push_back(j);
          if (b.x == a.x + 2) right_[i].push_back(j);
        }
      }
  }
  bool run(mkdata::draw::Rng& rng) {
    std::vector<char> present(n_, 1);
    int left = n_;
    std::vector<int> free;
    while (left > 0) {
      free.clear();
      for (int i = 0; i < n_; ++i)
        if (present[i] && isFree(i, present)) free.push_back(i);
      if (free.size() < 2) return false;
      int a = rng.irange(0, static_cast<int>(free.size()) - 1);
      int b = rng.irange(0, static_cast<int>(free.size()) - 2);
      if (b >= a) ++b;
      present[free[a]] = present[free[b]] = 0;
      left -= 2;
    }
    return true;
  }

 private:
  bool any(const std::vector<int>& v, const std::vector<char>& present) const {
    for (int j : v)
      if (present[j]) return true;
    return false;
  }
  bool isFree(int i, const std::vector<char>& present) const {
    if (any(above_[i], present)) return false;
    return !(any(left_[i], present) && any(right_[i], present));
  }
  int n_;
  std::vector<std::vector<int>> above_, left_, right_;
};

void validate(const std::string& file, const Layout& lay) {
  const auto& t = lay.tiles;
  int n = static_cast<int>(t.size());
  if (n < 2) throw mkdata::Error(file + ": needs at least 2 tiles");
  if (n > kMaxTiles) throw mkdata::Error(file + ": " + std::to_string(n) + " tiles, more than 144");
  if (n % 2) {
    const Tile& last = t.back();
    throw mkdata::Error(where(file, last.layer, last.y, last.x) + ": odd tile count " + std::to_string(n) +
                        " (this is the last tile)");
  }
  // Support: every cell of an upper tile lies on a tile of the layer below.
  for (const Tile& a : t) {
    if (a.layer == 0) continue;
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx) {
        int cx = a.x + dx, cy = a.y + dy;
        bool held = std::any_of(t.begin(), t.end(), [&](const Tile& b) {
          return b.layer == a.layer - 1 && cx >= b.x && cx <= b.x + 1 && cy >= b.y && cy <= b.y + 1;
        });
        if (!held)
          throw mkdata::Error(where(file, a.layer, a.y, a.x) + ": tile floats (cell row " + std::to_string(cy) +
                              ", column " + std::to_string(cx) + " has no tile below)");
      }
  }
  DealSimulator sim(t);
  uint64_t seed = 0;
  for (char c : lay.name) seed = seed * 131 + static_cast<unsigned char>(c);
  mkdata::draw::Rng rng(seed);
  int ok = 0;
  for (int i = 0; i < kDealTrials; ++i) ok += sim.run(rng) ? 1 : 0;
  if (ok < kMinDealRate * kDealTrials)
    throw mkdata::Error(file + ": does not deal: random removal of free pairs empties it in only " +
                        std::to_string(ok) + " of " + std::to_string(kDealTrials) + " tries");
}

std::vector<uint8_t> compile(const Layout& lay) {
  std::string out = lay.id + "\n" + lay.name + "\n";
  std::string grid(kLayers * kRows * kCols, '0');
  for (const Tile& t : lay.tiles) grid[t.layer * kRows * kCols + t.y * kCols + t.x] = '1';
  out += grid;
  return std::vector<uint8_t>(out.begin(), out.end());
}

}  // namespace

MKDATA_GENERATOR(layouts, 5) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(ctx.sourceDir) / "data" / "layouts";
  std::vector<fs::path> files;
  if (fs::is_directory(dir))
    for (auto& e : fs::directory_iterator(dir))
      if (e.path().extension() == ".txt") files.push_back(e.path());
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    return a.filename().string() < b.filename().string();
  });
  if (files.empty()) throw mkdata::Error(dir.string() + ": no layout sources");
  std::string list;
  for (auto& p : files) {
    std::string rel = "data/layouts/" + p.filename().string();
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    Layout lay = parse(rel, ss.str());
    validate(rel, lay);
    std::string member = p.stem().string() + ".lay";
    ctx.add("data/layouts/" + member, compile(lay));
    list += member + "\n";
  }
  ctx.add("data/layouts/level_list.txt", std::vector<uint8_t>(list.begin(), list.end()));
}
