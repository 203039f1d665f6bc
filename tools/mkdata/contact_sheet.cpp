// Lays every PNG and JPEG member out on grey sheets with its name and size, plus one sheet that shows
// the tile faces at the size the board draws them, so that faces and numerals can be judged, and one
// sheet with every captioned picture wearing its widest caption, so that text and art can be judged.
#include "tools/mkdata/contact_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "tools/mkdata/draw.h"

namespace mkdata {

using namespace draw;

namespace {

// The size test comes first because n.size() - e.size() would wrap round for a name shorter than
// the suffix. The match is case-sensitive, so "a.PNG" or "a.jpeg" is passed over.
bool isPicture(const std::string& n) {
  auto ends = [&](const std::string& e) { return n.size() >= e.size() && n.compare(n.size() - e.size(), e.size(), e) == 0; };
  return ends(".png") || ends(".jpg");
}

// The sheet comes back fully painted in mid grey, so callers can draw on it at once; the
// near-white labels rely on that background for contrast.
Canvas newSheet(int w, int h) {
  Canvas s(w, h);
  setColor(s.cr, Color::rgb8(128, 128, 128));
  cairo_paint(s.cr);
  return s;
}

// A checker behind transparent pictures, so that halos and holes show.
void checker(cairo_t* cr, double x, double y, double w, double h) {
  cairo_save(cr);
  // The clip trims the last squares to the picture's edge: a 20 by 10 area takes 3 by 2 squares of
  // 8, which would otherwise spill over to 24 by 16. The save and restore pair keeps the clip from
  // cutting off whatever the caller draws next.
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  for (int j = 0; j * 8 < h; ++j)
    for (int i = 0; i * 8 < w; ++i) {
      double v = ((i + j) & 1) ? 0.55 : 0.45;
      cairo_set_source_rgb(cr, v, v, v);
      cairo_rectangle(cr, x + i * 8, y + j * 8, 8, 8);
      cairo_fill(cr);
    }
  cairo_restore(cr);
}


// --- captions drawn on their art -------------------------------------------------------------------

// The messages of every language in lang.def, as UTF-8 (the table is Latin-1).
std::vector<std::vector<std::string>> languages(const Context& ctx) {
  // A missing lang.def gives an empty list, which the caption sheet accepts: the art is still
  // drawn, with empty captions.
  std::vector<std::vector<std::string>> out;
  if (!ctx.has("lang.def")) return out;
  const auto& b = ctx.get("lang.def");
  std::vector<std::string> lines(1);
  for (uint8_t ch : b) {
    if (ch == '\r') continue;
    if (ch == '\n') { lines.emplace_back(); continue; }
    // Latin-1 codes equal Unicode code points, so two bytes are enough for the upper half: 0xE9
    // becomes 0xC3 0xA9.
    if (ch < 0x80) lines.back() += char(ch);
    else { lines.back() += char(0xC0 | (ch >> 6)); lines.back() += char(0x80 | (ch & 0x3F)); }
  }
  if (lines.size() < 2) return out;
  // The second line holds the number of messages per language from column 20 on. The min keeps the
  // pointer inside a short line, where atoi then reads an empty string and returns 0.
  const int n = std::atoi(lines[1].c_str() + std::min<size_t>(20, lines[1].size()));
  for (size_t i = 2; i < lines.size(); ++i) {
    // A language block starts at a line of the form <...>; anything else between blocks is
    // skipped.
    if (lines[i].size() < 3 || lines[i][0] != '<' || lines[i].back() != '>') continue;
    std::vector<std::string> lang;
    // The first four bytes of a message line are a prefix and are dropped. A message's position
    // after the header is its id, so a short line must still add an entry, if only an empty one,
    // or later ids would shift.
    for (int k = 0; k < n && i + 1 + k < lines.size(); ++k) lang.push_back(lines[i + 1 + k].substr(std::min<size_t>(4, lines[i + 1 + k].size())));
    out.push_back(lang);
    // This leaves i on the block's last message, and the loop's own ++i then steps to the line
    // after it.
    i += n;
  }
  return out;
}

// One caption the game draws over a picture: message ids (the widest of them in any language is
// shown, with `suffix` appended), its place in picture units (top of the text line, left edge or
// centre), the font and pixel size that screen uses, and its colour.
struct Caption {
  std::vector<int> ids;
  double x, y;
  Align align;
  Font font;
  double size;
  uint32_t rgb;
  std::string suffix = "";
};
// One picture with the captions it carries on one screen. The same member may appear in several
// entries, as msgbox.png does, when different screens write on it differently.
struct Captioned {
  const char* member;
  const char* title;
  std::vector<Caption> captions;
};

// Colours are packed as 0xRRGGBB and split into channels just before drawing.
const uint32_t kWhite = 0xFFFFFF, kDarkRed = 0x800000, kScoreGold = 0x8E702C, kYellow = 0xFFFF40;

// Several ids in one caption are alternatives for the same spot, not lines drawn together: {367,
// 103, 387, 356} is the heading place of the message box, and the widest of the four is the one
// shown.
std::vector<Captioned> captionedArt() {
  const Align L = Align::Left, C = Align::Center;
  const Font S = Font::Seag, W = Font::Wonton;
  return {
      {"data/gui/trophies.png", "trophies (title, quest map, level select)", {{{269}, 46, 15, L, S, 22, kWhite}}},
      {"data/gui/bkgbtn.png", "bkgbtn (level select)", {{{355}, 72, 10, C, S, 22, kWhite}}},
      {"data/gui/btnselect.png", "btnselect (level select plates)", {{{11, 12}, 64.5, 4, C, W, 25, kDarkRed}}},
      {"data/gui/selplayer.png", "selplayer (player dialog)",
       {{{362}, 200, 28, C, S, 18, kWhite}, {{363}, 84.5, 273, C, S, 18, kWhite},
        {{364}, 199.5, 273, C, S, 18, kWhite}, {{56}, 314.5, 273, C, S, 18, kWhite}}},
      {"data/gui/msgbox.png", "msgbox (message boxes)",
       {{{367, 103, 387, 356}, 253.5, 13, C, S, 18, kWhite}, {{368, 371, 357}, 253.5, 56, C, S, 18, kWhite},
        {{369, 372, 388, 389, 358}, 253.5, 90, C, S, 18, kWhite, ""}, {{373, 359}, 253.5, 116, C, S, 18, kWhite},
        {{360, 84}, 189, 165, C, S, 18, kWhite}, {{361, 85}, 323, 165, C, S, 18, kWhite}}},
      {"data/gui/msgbox.png", "msgbox (name box)",
       {{{366}, 80, 62, L, S, 18, kWhite}, {{360}, 189, 165, C, S, 18, kWhite}, {{361}, 323, 165, C, S, 18, kWhite}}},
      {"data/gui/placar.png", "placar (score plate)",
       {{{42}, 23, 12, L, W, 20, kScoreGold, ": 00"}, {{43}, 205, 12, L, W, 20, kScoreGold, ": 000"},
        {{44}, 350, 12, L, W, 20, kScoreGold, ": 00000000"}}},
      {"data/gui/selbkg.png", "selbkg (background chooser)",
       {{{270}, 249, 16, C, S, 18, kWhite}, {{56}, 249, 202, C, S, 18, kWhite}}},
      {"data/gui/select_tiles.png", "select_tiles (tile-set dialog)",
       {{{103}, 72, 91, L, S, 18, kWhite}, {{56}, 143, 293, C, S, 18, kWhite}}},
      {"data/gui/login.png", "login (title name plate)",
       {{{58}, 20, 13, L, S, 14, kYellow}, {{60}, 144, 33, C, S, 22, kWhite}, {{59}, 139, 75, C, S, 14, 0x80FF80}}},
  };
}

// Works in two passes. The first decodes and places the pictures row by row, which gives the
// height the sheet needs; the second creates the sheet and draws on it.
void writeCaptionSheet(const Context& ctx, const std::string& path) {
  const auto langs = languages(ctx);
  const double z = 1.5;  // every piece enlarged alike, so small text can be judged
  const int W = 1700, pad = 16;
  // art points into arts, so arts has to outlive placed and must not be changed while it is in
  // use.
  struct Placed { const Captioned* art; Canvas img; double x, y; };
  std::vector<Placed> placed;
  const auto arts = captionedArt();
  double x = pad, y = pad, rowH = 0;
  for (const Captioned& a : arts) {
    if (!ctx.has(a.member)) continue;
    Canvas img = decode(ctx.get(a.member));
    // The extra 24 pixels hold the title line below the picture.
    double w = img.w * z, h = img.h * z + 24;
    if (x + w > W - pad) { x = pad; y += rowH + pad; rowH = 0; }
    placed.push_back({&a, std::move(img), x, y});
    // A narrow picture still takes 200 pixels, so that its title has room before the next one
    // starts.
    x += std::max(w, 200.0) + pad;
    rowH = std::max(rowH, h);
  }
  Canvas sheet = newSheet(W, int(y + rowH + pad));
  cairo_t* cr = sheet.cr;
  for (Placed& p : placed) {
    checker(cr, p.x, p.y, p.img.w * z, p.img.h * z);
    paintScaled(cr, p.img, p.x, p.y, p.img.w * z, p.img.h * z);
    cairo_save(cr);
    cairo_translate(cr, p.x, p.y);
    // From here to the restore, coordinates are picture units, so the caption table needs no
    // scaling of its own. The title is drawn after the restore and stays at its plain size.
    cairo_scale(cr, z, z);
    for (const Caption& c : p.art->captions) {
      // The font must be set before measuring, since the extents below depend on it.
      setFont(cr, c.font, c.size);
      std::string widest;
      // Starting below zero lets even an empty message be picked; on a tie the first one found
      // stays.
      double best = -1;
      for (const auto& lang : langs)
        for (int id : c.ids) {
          // A language with fewer messages than the id asks for is left out of the comparison.
          if (id < 0 || size_t(id) >= lang.size()) continue;
          std::string t = lang[size_t(id)] + c.suffix;
          cairo_text_extents_t e;
          cairo_text_extents(cr, t.c_str(), &e);
          if (e.x_advance > best) { best = e.x_advance; widest = t; }
        }
      cairo_font_extents_t fe;
      cairo_font_extents(cr, &fe);
      // The game puts the top of the line at y and the baseline one (rounded up) ascender lower.
      setColor(cr, Color::rgb8((c.rgb >> 16) & 255, (c.rgb >> 8) & 255, c.rgb & 255));
      // With y = 12 and an ascent of 16.2 the baseline lands at 12 + 17 = 29.
      text(cr, widest, c.x, c.y + std::ceil(fe.ascent), c.align);
    }
    cairo_restore(cr);
    setColor(cr, Color::rgb8(250, 250, 250));
    setFont(cr, Font::Seag, 12);
    text(cr, p.art->title, p.x, p.y + p.img.h * z + 16);
  }
  savePNG(sheet, path);
}

}  // namespace

// Writes all the sheets in turn into dir: the numbered picture sheets, the captions, the tile
// faces, the layouts and the sample boards. Members absent from ctx are skipped, so a partial set
// still gives output.
void writeContactSheets(const Context& ctx, const std::string& dir) {
  namespace fs = std::filesystem;
  fs::create_directories(dir);
  const int W = 1800, H = 1400, maxW = 560, maxH = 430, pad = 14, label = 18;
  int sheetNo = 0;
  Canvas sheet = newSheet(W, H);
  int x = pad, y = pad, rowH = 0;
  bool any = false;
  // Saves the current sheet and starts a fresh one. An empty sheet is neither saved nor counted,
  // so the numbers have no gaps. It replaces the canvas, so sheet.cr has to be read anew after a
  // call and not kept in a local.
  auto flush = [&]() {
    if (!any) return;
    char name[64];
    std::snprintf(name, sizeof name, "/sheet%02d.png", ++sheetNo);
    savePNG(sheet, dir + name);
    sheet = newSheet(W, H);
    x = pad; y = pad; rowH = 0; any = false;
  };
  for (auto& [name, bytes] : ctx.members) {
    if (!isPicture(name)) continue;
    Canvas img = decode(bytes);
    // Pictures are shrunk to fit but not enlarged here: 800 by 600 gives min(1, 0.7, 0.717) = 0.7,
    // so 560 by 420.
    double s = std::min({1.0, double(maxW) / img.w, double(maxH) / img.h});
    if (img.w <= 48 && img.h <= 48) s = 2.0;  // tiny sprites shown doubled
    int cw = std::max(150, int(std::ceil(img.w * s))), ch = int(std::ceil(img.h * s)) + label + 14;
    // The row wrap has to come before the page test, because it moves y down. After a flush a cell
    // fits again, as its height is at most about 462 of the sheet's 1400.
    if (x + cw > W - pad) { x = pad; y += rowH + pad; rowH = 0; }
    if (y + ch > H - pad) { flush(); }
    checker(sheet.cr, x, y, img.w * s, img.h * s);
    paintScaled(sheet.cr, img, x, y, img.w * s, img.h * s);
    setColor(sheet.cr, Color::rgb8(250, 250, 250));
    setFont(sheet.cr, Font::Seag, 12);
    char dims[32];
    std::snprintf(dims, sizeof dims, "  %dx%d", img.w, img.h);
    // Names with a slash lose their first five characters, the length of "data/".
    std::string label = name.substr(name.find('/') == std::string::npos ? 0 : 5) + dims;
    text(sheet.cr, label, x, y + img.h * s + label.size() * 0 + 16);
    x += cw + pad;
    rowH = std::max(rowH, ch);
    any = true;
  }
  flush();
  writeCaptionSheet(ctx, dir + "/captions.png");

  // Tile faces at game scale (0.56) on a mid-dark backdrop, every set one band.
  static const char* sets[] = {"data/tiles/default2.png", "data/tiles/art.png", "data/tiles/cards2.png",
                               "data/tiles/pastel.png", "data/tiles/o2.png"};
  Canvas t = newSheet(1300, 5 * 220 + 20);
  setColor(t.cr, Color::rgb8(40, 46, 52));
  cairo_paint(t.cr);
  for (int s = 0; s < 5; ++s) {
    if (!ctx.has(sets[s])) continue;
    Canvas sheetImg = decode(ctx.get(sets[s]));
    // Each of the 43 faces has two cells in a sheet of 11 columns, 64 by 88 each: the normal one
    // at f + 1 and the dimmed one at f - 43, four rows higher. Face 44 is at cell 45 (column 1,
    // row 4) and at cell 1 (column 1, row 0).
    for (int f = 44; f <= 86; ++f) {
      for (int dimmed = 0; dimmed < 2; ++dimmed) {
        int cell = dimmed ? f - 43 : f + 1;
        int cx = (cell % 11) * 64, cy = (cell / 11) * 88;
        int k = f - 44;
        // A band holds four rows 52 pixels apart, two normal and then two dimmed, with up to 22
        // faces in a row.
        double dx = 10 + (k % 22) * 58 + 0.0, dy = 10 + s * 220 + (k / 22) * 52 + dimmed * 104;
        cairo_save(t.cr);
        cairo_translate(t.cr, dx, dy);
        cairo_scale(t.cr, 0.56, 0.56);
        // The negative offset brings the wanted cell to the origin, and the clip below hides its
        // neighbours.
        cairo_set_source_surface(t.cr, sheetImg.surface, -cx, -cy);
        cairo_rectangle(t.cr, 0, 0, 64, 88);
        cairo_clip(t.cr);
        cairo_paint(t.cr);
        cairo_restore(t.cr);
      }
    }
  }
  savePNG(t, dir + "/tiles_at_game_scale.png");

  // Every layout seen from above (tiles as small blocks, higher layers lighter and shifted up-left).
  std::vector<std::pair<std::string, const std::vector<uint8_t>*>> lays;
  for (auto& [name, bytes] : ctx.members)
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".lay") == 0) lays.push_back({name, &bytes});
  const int perRow = 8, cellW = 224, cellH = 170;
  // The row count is rounded up: 9 layouts need 2 rows, so 350 pixels.
  Canvas l = newSheet(perRow * cellW, int((lays.size() + perRow - 1) / perRow) * cellH + 10);
  for (size_t i = 0; i < lays.size(); ++i) {
    double ox = (i % perRow) * cellW + 8, oy = (i / perRow) * cellH + 8;
    const auto& b = *lays[i].second;
    size_t p = 0;
    // Skips the two header lines; p ends just after the second newline.
    for (int line = 0; line < 2 && p < b.size(); ++p)
      if (b[p] == '\n') ++line;
    // The body is five layers of 680 bytes, each 20 rows of 34 columns, with '1' marking a tile's
    // top-left position. A tile spans two columns and two rows, hence blocks of 11.5 by 13.5 on a
    // 6 by 7 grid. Layers go from the bottom up so that higher ones cover lower ones.
    for (int layer = 0; layer < 5; ++layer)
      for (int k = 0; k < 680 && p + layer * 680 + k < b.size(); ++k) {
        if (b[p + layer * 680 + k] != '1') continue;
        double x = ox + (k % 34) * 6 - layer * 1.5, y = oy + (k / 34) * 7 - layer * 2;
        cairo_rectangle(l.cr, x, y, 11.5, 13.5);
        double v = 0.55 + layer * 0.1;
        cairo_set_source_rgb(l.cr, v, v * 0.95, v * 0.82);
        cairo_fill_preserve(l.cr);
        cairo_set_source_rgb(l.cr, 0.2, 0.15, 0.1);
        cairo_set_line_width(l.cr, 0.6);
        cairo_stroke(l.cr);
      }
    setColor(l.cr, Color::rgb8(250, 250, 250));
    setFont(l.cr, Font::Seag, 12);
    // Drops the 13 characters of "data/layouts/".
    text(l.cr, lays[i].first.substr(13), ox, oy + 156);
  }
  savePNG(l, dir + "/layouts.png");

  // Boards as the game lays them out: a background, a layout at tile scale 0.56, shadows, layer
  // tints and a few blocked tiles dimmed; one board per tile set.
  struct Board { const char* bkg; const char* layout; int set; };
  const Board boards[] = {{"data/bgs/bkg01.jpg", "data/layouts/0001-butterfly.lay", 0},
                          {"data/bgs/bkg03.jpg", "data/layouts/0069-pyramid.lay", 1},
                          {"data/bgs/bkg07.jpg", "data/layouts/0002-heart.lay", 2},
                          {"data/bgs/bkg05.jpg", "data/layouts/0074-skull.lay", 3},
                          {"data/bgs/bkg04.jpg", "data/layouts/0016-koi.lay", 4},
                          {"data/bgs/bkg10.jpg", "data/layouts/0097-temple.lay", 0}};
  for (size_t bi = 0; bi < sizeof boards / sizeof boards[0]; ++bi) {
    const Board& b = boards[bi];
    // A board with a missing part is skipped, yet the others keep their file numbers, which come
    // from the table index.
    if (!ctx.has(b.bkg) || !ctx.has(b.layout) || !ctx.has(sets[b.set]) || !ctx.has("data/tiles/shadow.png")) continue;
    Canvas board(800, 600);
    Canvas bg = decode(ctx.get(b.bkg));
    paintScaled(board.cr, bg, 0, 0, 800, 600);
    Canvas sheet = decode(ctx.get(sets[b.set]));
    Canvas shadow = decode(ctx.get("data/tiles/shadow.png"));
    const auto& bytes = ctx.get(b.layout);
    size_t p = 0;
    for (int line = 0; line < 2 && p < bytes.size(); ++p)
      if (bytes[p] == '\n') ++line;
    struct Pos { int x, y, l; };
    std::vector<Pos> pos;
    int minx = 99, maxx = 0, miny = 99, maxy = 0;
    for (int l = 0; l < 5; ++l)
      for (int s = 0; s <= 59; ++s)
        for (int x = 0; x <= s; ++x) {
          int y = s - x;
          if (x > 33 || y > 19 || p + l * 680 + y * 34 + x >= bytes.size()) continue;
          if (bytes[p + l * 680 + y * 34 + x] != '1') continue;
          pos.push_back({x, y, l});
          minx = std::min(minx, x); maxx = std::max(maxx, x);
          miny = std::min(miny, y); maxy = std::max(maxy, y);
        }
    const double z = 0.56;
    // Centres the occupied part of the layout: with minx 2 and maxx 30 the width is 32 * 31 * 0.56
    // = 555.52, so left is 122.24.
    double left = (800 - (maxx - minx + 4) * 31 * z) / 2, top = (600 - (maxy - miny + 4) * 41 * z) / 2 + 10;
    Rng rng(bi + 1);
    for (size_t i = 0; i < pos.size(); ++i) {
      const Pos& q = pos[i];
      double x = left + ((q.x - minx) * 31 - q.l * 6.0) * z, y = top + ((q.y - miny) * 41 - q.l * 9.0) * z;
      int face = 44 + rng.irange(0, 42);
      bool covered = false, l2 = false, r2 = false;
      for (const Pos& o : pos) {
        // Positions are half tiles, so a higher tile overlaps this one when both offsets are at
        // most 1.
        if (o.l > q.l && std::abs(o.x - q.x) <= 1 && std::abs(o.y - q.y) <= 1) covered = true;
        // A side neighbour is exactly two columns away and may sit half a tile higher or lower. A
        // tile is dimmed when it is covered or has neighbours on both sides; one side alone leaves
        // it bright.
        if (o.l == q.l && std::abs(o.y - q.y) <= 1) { l2 |= o.x == q.x - 2; r2 |= o.x == q.x + 2; }
      }
      int cell = (covered || (l2 && r2)) ? face - 43 : face + 1;
      cairo_save(board.cr);
      cairo_translate(board.cr, x, y);
      cairo_scale(board.cr, z, z);
      cairo_set_source_surface(board.cr, shadow.surface, 0, 0);
      // The shadow goes down before the clip is set, so it may reach beyond the 64 by 88 tile.
      cairo_paint_with_alpha(board.cr, 0.8);
      cairo_set_source_surface(board.cr, sheet.surface, -(cell % 11) * 64, -(cell / 11) * 88);
      cairo_rectangle(board.cr, 0, 0, 64, 88);
      cairo_clip(board.cr);
      cairo_paint(board.cr);
      // Layer tint: grey 223 + 8 per layer (multiplied).
      double tint = (223 + 8 * q.l) / 255.0;
      cairo_set_operator(board.cr, CAIRO_OPERATOR_MULTIPLY);
      cairo_set_source_rgb(board.cr, tint, tint, tint);
      // Using the tile's own alpha as the mask keeps the tint off the background at transparent
      // corners. The restore then also puts the operator back, which the next tile's shadow
      // depends on.
      cairo_mask_surface(board.cr, sheet.surface, -(cell % 11) * 64, -(cell / 11) * 88);
      cairo_restore(board.cr);
    }
    char name[64];
    std::snprintf(name, sizeof name, "/board%zu.png", bi + 1);
    savePNG(board, dir + name);
  }
  std::printf("mkdata: contact sheets written to %s\n", dir.c_str());
}

}  // namespace mkdata
