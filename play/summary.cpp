// End summaries of a tile board and the panel pieces they share with the other board screens.
#include "play/summary.h"

#include <algorithm>
#include <cstdio>

#include "board/scoring.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "play/blitz.h"
#include "play/booking.h"
#include "shell/msgid.h"
#include "ui/candle.h"
#include "play/game.h"
#include "shell/assets.h"
#include "shell/config.h"
#include "shell/drawhelpers.h"
#include "shell/fireworks.h"
#include "shell/particles.h"
#include "shell/tables.h"
#include "shell/translation.h"
#include "shell/video/design.h"

using namespace platform;

namespace {

float SummaryAlpha() { return 0.2f + board.endAlpha; }

// The alpha the last dimming step drew its dark area at (0.8: the summary stands whole).
float dimDrawn = 0.0f;

// The step between the summary's lines (its amounts), which the lines of a note take too; the OK
// button stands at kOkRow, or kOkUnderNote under a note's last line where that is lower.
constexpr float kLineStep = 40;
constexpr float kOkUnderNote = 35;
constexpr float kOkRow = 470;
// The row of a won board's record words, under its total.
constexpr float kRecordRow = 420;
// The widest a line of the note of what was not saved may be, in design units: inside the dark
// panel of a board lost on time (660 wide), centred as every line is.
constexpr float kNoteWidth = 600;

// The design row of the OK button as last drawn: where a press is judged.
float okRow = kOkRow;

// Left edge that centres text in the play area, measured on its plain-letter form.
float CentredX(const std::string& text) {
  const float w = static_cast<float>(TextWidth(fixString(text)));
  return static_cast<float>(display.ScreenLeft) + (static_cast<float>(display.ScreenWidth) - w) / 2.0f;
}

std::string Num(int64_t v) { return std::to_string(v); }

std::string PointsUnit() { return " " + sMsg[msg::Points]; }

bool EndsClause(const std::string& line) {
  const char last = line.empty() ? ' ' : line.back();
  return last == ',' || last == ':' || last == ';' || last == '.';
}

// The note's text in the lines it takes in the current font: whole where it fits the note's width,
// else in two lines broken after a word that ends a clause where one serves, or else where the
// lines come out the most even; a text too long for two lines, word-wrapped.
std::vector<std::string> NoteLines(const std::string& text) {
  const float room = kNoteWidth * display.XScale;
  const auto width = [](const std::string& line) { return static_cast<float>(TextWidth(fixString(line))); };
  if (width(text) <= room) return {text};
  std::vector<std::string> best;
  bool bestEndsClause = false;
  float bestWidest = 0;
  for (size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + 1)) {
    const std::string first = text.substr(0, at), second = text.substr(at + 1);
    const float widest = std::max(width(first), width(second));
    if (first.empty() || second.empty() || widest > room) continue;
    const bool endsClause = EndsClause(first);
    if (best.empty() || (endsClause && !bestEndsClause) || (endsClause == bestEndsClause && widest < bestWidest)) {
      best = {first, second};
      bestEndsClause = endsClause;
      bestWidest = widest;
    }
  }
  if (!best.empty()) return best;
  return WrapTextArea(text, [&](const std::string& line) { return width(line) <= room; });
}

}  // namespace

std::string SummaryTime(int32_t secs) {
  auto part = [](int32_t v) {
    std::string s = std::to_string(v);
    if (v >= 0 && v < 10) s.insert(s.begin(), '0');
    return s;
  };
  return part(secs / 3600) + ":" + part((secs % 3600) / 60) + ":" + part(secs % 60);
}

float EndDim(int area) {
  dimDrawn = board.endAlpha;
  SetAlpha(board.endAlpha);
  board.endAlpha += 0.025f;
  if (!(board.endAlpha <= 0.8f)) board.endAlpha = 0.8f;
  SetColor(0, 0, 0);
  SetScale(1, 1);
  SetBlend(ALPHABLEND);
  if (area == DIM_FULL) {
    DrawRect(static_cast<float>(display.ScreenLeft), static_cast<float>(display.ScreenTop), static_cast<float>(GraphicsWidth()),
             static_cast<float>(GraphicsHeight()));
  } else {
    DrawRect(static_cast<float>(display.ScreenLeft), display.ScreenTop + 80.0f * display.YScale, static_cast<float>(GraphicsWidth()),
             140.0f * display.YScale);
    DrawRect(display.ScreenLeft + 80.0f * display.XScale, display.ScreenTop + 225.0f * display.YScale, 660.0f * display.XScale, 340.0f * display.YScale);
  }
  SetAlpha(1.0f);
  SetColor(255, 255, 255);
  return board.endAlpha;
}

void SummaryBanner(const ImageRef& image, const ImageRef& shadow, float row) {
  SetScale(1, 1);
  const float y0 = row * display.YScale;
  const float x0 = static_cast<float>(display.ScreenLeft + (display.ScreenWidth - ImageWidth(image)) / 2);
  struct Copy {
    float dx, dy, alpha;
  };
  const Copy copies[8] = {{-1, 0, 1.0f},
                          {1, 0, 1.0f},
                          {0, -1, 1.0f},
                          {0, 1, 1.0f},
                          {2, 0, 0.5f * board.endAlpha},
                          {0, 2, 0.5f * board.endAlpha},
                          {3, 3, 0.4f * board.endAlpha},
                          {4, 4, 0.3f * board.endAlpha}};
  for (const Copy& c : copies) {
    SetAlpha(c.alpha);
    DrawImage(shadow, x0 + c.dx * display.XScale, y0 + c.dy * display.YScale, 0);
  }
  SetAlpha(SummaryAlpha());
  SetScale(1, 1);
  DrawImage(image, x0, y0, 0);
}

void SummaryText(const std::string& text, float row) {
  const float cx = CentredX(text);
  SetColor(0, 0, 0);
  DrawText(text, cx + 2.0f * display.XScale, display.ScreenTop + (row + 2.0f) * display.YScale);
  SetColor(255, 255, 64);
  DrawText(text, cx, display.ScreenTop + row * display.YScale);
}

void SummaryRule(float row, float span) {
  SetScale(1, 1);
  SetColor(255, 255, 64);
  DrawRect(display.ScreenLeft + (display.ScreenWidth - span * display.XScale) / 2.0f, display.ScreenTop + row * display.YScale, 400.0f * display.XScale,
           4.0f * display.YScale);
}

bool PointerOnSummaryOk() {
  const float bx = display.ScreenLeft + (display.ScreenWidth - 182.0f * display.XScale) / 2.0f;
  const float by = display.ScreenTop + okRow * display.YScale;
  return PointerInPixels(bx + 32.0f * display.XScale, by + 11.0f * display.YScale, bx + 148.0f * display.XScale, by + 46.0f * display.YScale);
}

bool SummaryOkClicked() { return board.summaryOkShown == 1 && PointerOnSummaryOk(); }

void SummaryOkButton(float row) {
  okRow = row;
  const float bx = display.ScreenLeft + (display.ScreenWidth - 182.0f * display.XScale) / 2.0f;
  const float by = display.ScreenTop + row * display.YScale;
  SetScale(display.XScale, display.YScale);
  SetColor(255, 255, 255);
  DrawImage(assets.btnOKImg, bx, by, 0);
  SetScale(1, 1);
  const std::string caption = sMsg[msg::Ok];
  SummaryText(caption, row + 10.0f);
  board.summaryOkShown = 1;
  board.mouseOK = 0;
  if (PointerOnSummaryOk()) {
    SetColor(255, 255, 255);
    SetBlend(LIGHTBLEND);
    SetAlpha(0.5f);
    SetScale(display.XScale, display.YScale);
    DrawImage(assets.btnOKImg, bx, by, 0);
    SetScale(1, 1);
    SetAlpha(1.0f);
    SetColor(255, 255, 255);
    DrawText(caption, CentredX(caption), display.ScreenTop + (row + 10.0f) * display.YScale);
    SetBlend(ALPHABLEND);
    board.mouseOK = 1;
  }
  SetColor(255, 255, 255);
  SetAlpha(1.0f);
  SetScale(1, 1);
  SetBlend(ALPHABLEND);
}

void EndSummaryPanel(const EndSummary& s) {
  SummaryBanner(s.banner, s.bannerShadow, s.bannerRow);
  SetImageFont(assets.sumFont);
  SetBlend(ALPHABLEND);
  SetAlpha(SummaryAlpha());
  for (const SummaryLine& line : s.lines) SummaryText(line.text, line.row);
  SummaryRule(s.ruleRow, s.ruleSpan);
  SummaryText(s.total.text, s.total.row);
  if (s.beforeOk) s.beforeOk();
  // A board whose outcome could not be saved says so at its summary, while that holds; else one whose
  // records or profile are not saved while the game runs says which.
  const HeldParts held = BookedBoardHeld();
  const int notSaved = BookedBoardNotSaved()         ? msg::BoardNotSaved
                       : held.records && held.profile ? msg::RecordsAndProfileNotSavedWhileRunning
                       : held.records                 ? msg::RecordsNotSavedWhileRunning
                       : held.profile                 ? msg::ProfileNotSavedWhileRunning
                                                      : 0;
  // Its lines follow the lowest line under the rule, a step apart, and the OK button makes room.
  float okRowNow = kOkRow;
  if (notSaved != 0) {
    SetScale(1, 1);
    SetAlpha(SummaryAlpha());
    float row = s.lowestRow > 0 ? s.lowestRow : s.total.row;
    for (const std::string& line : NoteLines(sMsg[notSaved])) {
      row += kLineStep;
      SummaryText(line, row);
    }
    okRowNow = std::max(kOkRow, row + kOkUnderNote);
  }
  SetAlpha(SummaryAlpha());
  SummaryOkButton(okRowNow);
  SetImageFont(assets.sumFont);
}

bool SummaryOpening() { return (board.gameCleared != 0 || board.timeOut != 0) && !(dimDrawn >= 0.8f); }

int BoardEndStep() {
  if (board.gameCleared == 0) return 0;
  if ((play.gameMode & MODE_BLITZ) != 0 && blitzSeries.curBlitzMap < blitzSeries.maxBlitzMaps) {
    board.ExitGame = 1;
    return 1;
  }
  Candle::stop();
  KeepEndTime();
  const float a = EndDim(DIM_FULL);
  if (a >= 0.6f && board.timeOut == 0) {
    doFireworks(400, 600);
    tParticleSystem::draw();
  }
  return 0;
}

void TimeOutDimStep() {
  if (board.gameCleared != 0) board.timeOut = 0;
  if (board.timeOut != 1) return;
  Candle::stop();
  SetScale(1, 1);
  const float a = EndDim(DIM_TIMEOUT);
  SetScale(display.XScale, display.YScale);
  if (a >= 0.6f) tParticleSystem::draw();
}

std::string ScoreText(int64_t points) { return sMsg[msg::Score] + ": " + Num(points) + PointsUnit(); }

std::string TimeLeftText(const BoardTally& t) {
  return sMsg[msg::TimeLeft] + ": " + SummaryTime(t.secondsLeft) + (t.timeCounts ? " x 5 = +" : " x 0 = +") +
         Num(t.bonus.timePart) + PointsUnit();
}

std::string FastPairsText(const BoardTally& t) {
  return sMsg[msg::FastPairs] + ": " + Num(t.fastPairs) + " x 10 = + " + Num(t.bonus.fastPart) + PointsUnit();
}

std::string BonusPairsText(const BoardTally& t) {
  return sMsg[msg::DoublePairs] + ": " + Num(t.bonusPairs) + " x 10 = + " + Num(t.bonus.bonusPart) + PointsUnit();
}

std::string TotalText(int64_t total) { return sMsg[msg::Total] + ": " + Num(total) + PointsUnit(); }

std::string RecordWords(const RecordsBeaten& beaten) {
  if (beaten.highScore && beaten.bestTime) return sMsg[msg::NewHighScoreAndTime];
  if (beaten.highScore) return sMsg[msg::NewHighScore];
  if (beaten.bestTime) return sMsg[msg::NewBestTime];
  return "";
}

std::string RecordText(int64_t total) { return RecordWords(RecordsBeatenBy(total)); }

EndSummary EndSummaryFor(bool won) {
  EndSummary s;
  s.banner = won ? assets.bigFontImage : assets.timeOutImage;
  s.bannerShadow = won ? assets.bigFontShadow : assets.timeOutShadow;
  s.bannerRow = won ? 70 : 90;
  return s;
}

EndSummary BoardSummary(const BoardBooking& booked) {
  const BoardTally& t = booked.tally;
  EndSummary s = EndSummaryFor(board.gameCleared != 0);
  s.total = {390, TotalText(t.total())};
  if (board.gameCleared == 0) {
    s.lines = {{240, ScoreText(t.points)}, {280, FastPairsText(t)}, {320, BonusPairsText(t)}};
    return s;
  }
  s.lines = {{200, ScoreText(t.points)}, {240, TimeLeftText(t)}, {280, FastPairsText(t)}, {320, BonusPairsText(t)}};
  const std::string record = RecordWords(booked.beaten);
  if (!record.empty()) {
    s.lowestRow = kRecordRow;
    s.beforeOk = [record] {
      SetScale(board.textZoom, board.textZoom);
      if (board.textZoom <= 1.0f)
        board.textZoom = 1.0f;
      else
        board.textZoom -= 0.025f;
      const float z = board.textZoom;
      const float w = static_cast<float>(TextWidth(fixString(record)));
      const float mx = display.ScreenLeft + (display.ScreenWidth - w * z) / 2.0f;
      SetColor(0, 0, 0);
      DrawText(record, mx + 2.0f * display.XScale * z, display.ScreenTop + kRecordRow * display.YScale + 2.0f * z);
      SetColor(255, 255, 64);
      DrawText(record, mx, display.ScreenTop + kRecordRow * display.YScale);
    };
  }
  return s;
}
