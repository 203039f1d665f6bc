// The text of a system box, broken into lines that the screen can show: the system's box is as wide
// as its longest line, and a line wider than the screen would be cut off at both sides.
#pragma once
#include <functional>
#include <string>

namespace platform {

// The width of a text in pixels, as the box's font sets it.
using TextMeasure = std::function<int(const std::string&)>;

// The longest line a box holds, in average characters: a line the eye follows without losing its
// place. Also the line length where the box's font cannot be measured.
constexpr int kBoxLineChars = 72;

// Breaks every line of the UTF-8 text (lines end at "\n") at its blanks so that no line measures
// more than maxWidth. A word wider than that (a path) breaks after its slashes, each line taking as
// many folders as fit; a piece still too wide breaks between characters. Blank lines stay.
std::string WrapBoxText(const std::string& text, const TextMeasure& measure, int maxWidth);

// How wide the system's box is for a widest line of textWidth pixels in a font fontHeight pixels
// high: the text with a margin of one line (and two pixels) at either side, at least 200 pixels.
int SystemBoxWidth(int textWidth, int fontHeight);

// The widest line a box may hold on a screen screenWidth pixels wide, for a font fontHeight pixels
// high whose characters are averageChar pixels wide on average: kBoxLineChars characters, or less
// where the box would otherwise come closer than a line's height to the screen's sides.
int BoxTextLimit(int screenWidth, int fontHeight, int averageChar);

// The most lines a box holds on a screen screenHeight pixels high, for a font fontHeight pixels
// high: the system's box, its buttons below the text and a window manager's title bar above it, with
// a line's height clear of the screen's top and bottom. At least one.
int BoxLineLimit(int screenHeight, int fontHeight);
// Where the screen cannot be asked: as many lines as a small screen shows.
constexpr int kBoxMostLines = 30;
// The broken text cut to its first lines: where it has more than `lines`, the first lines - 1 and a
// line of "..." that says the rest is left out.
std::string KeepBoxLines(const std::string& text, int lines);

// The system's box takes its locale from the environment, and writes nothing of a line past a
// letter the locale's character set lacks: where the environment names no UTF-8 locale this system
// has, LC_ALL is set to one every system has (C.UTF-8). False when there is none.
bool UseUtf8LocaleForBoxes();
// The UTF-8 text with the Latin-1 letters outside ASCII written without their accents (others as
// "?"), for a box that has no UTF-8 locale.
std::string WithoutAccents(const std::string& text);

// The UTF-8 text broken to BoxTextLimit for the screen the system's box shows on and the font it
// uses, and cut to the lines the screen's height holds (BoxLineLimit); where they cannot be asked
// for, broken at kBoxLineChars characters and cut to kBoxMostLines.
std::string FitBoxText(const std::string& text);

}  // namespace platform
