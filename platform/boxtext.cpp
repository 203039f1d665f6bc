// Breaking a system box's text to the screen: the breaking itself, the box's width, and the font of
// the system's box on X11, asked through Xlib (opened at run time, as SDL opens it).
#include "platform/boxtext.h"

#include <dlfcn.h>
#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <vector>

#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#define TESSAROON_HAVE_XLIB 1
#endif

#include "platform/system.h"

namespace platform {

namespace {

// The pieces of a word, each ending after one of its slashes (the last one as it ends).
std::vector<std::string> SlashPieces(const std::string& word) {
  std::vector<std::string> pieces;
  size_t from = 0;
  for (size_t slash = word.find('/'); slash != std::string::npos; slash = word.find('/', slash + 1)) {
    pieces.push_back(word.substr(from, slash + 1 - from));
    from = slash + 1;
  }
  if (from < word.size()) pieces.push_back(word.substr(from));
  return pieces;
}

// The characters of a UTF-8 text, each with its continuation bytes.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> out;
  for (unsigned char c : text) {
    if ((c & 0xC0) == 0x80 && !out.empty()) out.back().push_back(static_cast<char>(c));
    else out.emplace_back(1, static_cast<char>(c));
  }
  return out;
}

// Fills lines from one source line, greedily.
class LineFiller {
 public:
  LineFiller(const TextMeasure& measure, int maxWidth, std::string& out) : measure_(measure), max_(maxWidth), out_(out) {}

  void word(const std::string& w) {
    if (fits(current_.empty() ? w : current_ + " " + w)) {
      current_ += (current_.empty() ? "" : " ") + w;
      return;
    }
    flush();
    if (fits(w)) {
      current_ = w;
      return;
    }
    // Wider than a line: after its slashes, then between its characters.
    for (const std::string& piece : SlashPieces(w)) {
      if (!fits(current_ + piece)) flush();
      if (fits(piece)) {
        current_ += piece;
        continue;
      }
      for (const std::string& ch : Characters(piece)) {
        if (!current_.empty() && !fits(current_ + ch)) flush();
        current_ += ch;
      }
    }
  }

  void end() {
    emit(current_);
    current_.clear();
  }

 private:
  bool fits(const std::string& s) const { return measure_(s) <= max_; }
  void flush() {
    if (current_.empty()) return;
    emit(current_);
    current_.clear();
  }
  void emit(const std::string& line) {
    if (started_) out_ += "\n";
    out_ += line;
    started_ = true;
  }

  const TextMeasure& measure_;
  const int max_;
  std::string& out_;
  std::string current_;
  bool started_ = false;
};

// The part of a text that can reach a box of that many lines (the text is measured only that far):
// no line of a box holds a kilobyte.
std::string Shown(const std::string& text, int lines) {
  size_t most = size_t(std::max(1, lines)) * 1024;
  if (text.size() <= most) return text;
  while (most > 0 && (static_cast<unsigned char>(text[most]) & 0xC0) == 0x80) --most;
  return text.substr(0, most);
}

// Whether the named locale ("" for the environment's) exists and writes UTF-8; the process's
// locale is left as it was.
bool Utf8Locale(const char* name) {
  const char* was = std::setlocale(LC_ALL, nullptr);
  const std::string oldLocale = was ? was : "C";
  const bool ok = std::setlocale(LC_ALL, name) != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  std::setlocale(LC_ALL, oldLocale.c_str());
  return ok;
}

#ifdef TESSAROON_HAVE_XLIB

// The font the system's box (SDL on X11) writes in: the same name, asked in the same way.
constexpr const char* kSystemBoxFont = "-*-*-medium-r-normal--*-120-*-*-*-*-*-*";

// A sentence of ordinary letters, measured for the average width of a character.
constexpr const char* kSample = "The quick brown fox jumps over the lazy dog";

// The Xlib calls the measure needs, from the library SDL itself opens.
struct Xlib {
  void* lib = nullptr;
  Display* (*openDisplay)(const char*) = nullptr;
  int (*closeDisplay)(Display*) = nullptr;
  int (*defaultScreen)(Display*) = nullptr;
  int (*displayWidth)(Display*, int) = nullptr;
  int (*displayHeight)(Display*, int) = nullptr;
  XFontSet (*createFontSet)(Display*, const char*, char***, int*, char**) = nullptr;
  void (*freeFontSet)(Display*, XFontSet) = nullptr;
  void (*freeStringList)(char**) = nullptr;
  int (*utf8TextExtents)(XFontSet, const char*, int, XRectangle*, XRectangle*) = nullptr;

  bool open() {
    lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return false;
    return take(openDisplay, "XOpenDisplay") && take(closeDisplay, "XCloseDisplay") &&
           take(defaultScreen, "XDefaultScreen") && take(displayWidth, "XDisplayWidth") &&
           take(displayHeight, "XDisplayHeight") &&
           take(createFontSet, "XCreateFontSet") && take(freeFontSet, "XFreeFontSet") &&
           take(freeStringList, "XFreeStringList") && take(utf8TextExtents, "Xutf8TextExtents");
  }
  ~Xlib() {
    if (lib) dlclose(lib);
  }

  template <class Fn>
  bool take(Fn& fn, const char* name) {
    fn = reinterpret_cast<Fn>(dlsym(lib, name));
    return fn != nullptr;
  }
};

// The text broken for the X screen and the box's font; false where either cannot be had.
bool FitToXScreen(const std::string& text, std::string& out) {
  if (EnvText("DISPLAY").empty()) return false;
  Xlib x;
  if (!x.open()) return false;
  Display* display = x.openDisplay(nullptr);
  if (!display) return false;
  // The font set follows the locale, as the system's box asks for it.
  const char* was = std::setlocale(LC_ALL, nullptr);
  const std::string oldLocale = was ? was : "C";
  std::setlocale(LC_ALL, "");
  char** missing = nullptr;
  int missingCount = 0;
  XFontSet font = x.createFontSet(display, kSystemBoxFont, &missing, &missingCount, nullptr);
  if (missing) x.freeStringList(missing);
  bool done = false;
  if (font) {
    const TextMeasure measure = [&](const std::string& s) {
      XRectangle ink{}, logical{};
      x.utf8TextExtents(font, s.data(), static_cast<int>(s.size()), &ink, &logical);
      return static_cast<int>(logical.width);
    };
    XRectangle ink{}, logical{};
    x.utf8TextExtents(font, kSample, static_cast<int>(std::strlen(kSample)), &ink, &logical);
    const int height = logical.height;
    const int average = std::max(1, static_cast<int>(logical.width) / static_cast<int>(std::strlen(kSample)));
    const int screen = x.defaultScreen(display);
    const int limit = BoxTextLimit(x.displayWidth(display, screen), height, average);
    const int lines = BoxLineLimit(x.displayHeight(display, screen), height);
    out = KeepBoxLines(WrapBoxText(Shown(text, lines), measure, limit), lines);
    x.freeFontSet(display, font);
    done = true;
  }
  std::setlocale(LC_ALL, oldLocale.c_str());
  x.closeDisplay(display);
  return done;
}

#endif

}  // namespace

bool UseUtf8LocaleForBoxes() {
  if (Utf8Locale("")) return true;
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
    if (Utf8Locale(name)) {
      setenv("LC_ALL", name, 1);
      return true;
    }
  }
  return false;
}

std::string WithoutAccents(const std::string& text) {
  // U+00C0 .. U+00FF without their accents.
  static const char kBase[] = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
  std::string out;
  for (const std::string& ch : Characters(text)) {
    if (ch.size() == 1) {
      out += ch;
    } else if (ch.size() == 2 && static_cast<unsigned char>(ch[0]) == 0xC3) {
      out += kBase[(static_cast<unsigned char>(ch[1]) & 0x3F)];
    } else if (ch == "\xC2\xAA") {
      out += 'a';
    } else if (ch == "\xC2\xBA") {
      out += 'o';
    } else {
      out += '?';
    }
  }
  return out;
}

std::string WrapBoxText(const std::string& text, const TextMeasure& measure, int maxWidth) {
  std::string out;
  size_t from = 0;
  for (;;) {
    const size_t lf = text.find('\n', from);
    const std::string line = text.substr(from, lf == std::string::npos ? std::string::npos : lf - from);
    std::string wrapped;
    LineFiller filler(measure, maxWidth, wrapped);
    size_t at = 0;
    while (at < line.size()) {
      const size_t blank = line.find(' ', at);
      const size_t end = blank == std::string::npos ? line.size() : blank;
      if (end > at) filler.word(line.substr(at, end - at));
      at = end + 1;
    }
    filler.end();
    out += wrapped;
    if (lf == std::string::npos) break;
    out += "\n";
    from = lf + 1;
  }
  return out;
}

int SystemBoxWidth(int textWidth, int fontHeight) { return std::max(200, textWidth + 2 * (fontHeight + 2)); }

int BoxTextLimit(int screenWidth, int fontHeight, int averageChar) {
  const int readable = kBoxLineChars * averageChar;
  // The box's own margins, and a line's height clear of either side of the screen.
  const int onScreen = screenWidth - 2 * (fontHeight + 2) - 2 * fontHeight;
  // However small the screen, a line holds a few words.
  return std::max(std::min(readable, onScreen), 16 * averageChar);
}

int BoxLineLimit(int screenHeight, int fontHeight) {
  // The system's box spaces its lines two pixels apart and is some four lines taller than its
  // text (its margins and buttons); a title bar and a line clear above and below take four more.
  const int line = std::max(1, fontHeight + 2);
  return std::max(1, screenHeight / line - 8);
}

std::string KeepBoxLines(const std::string& text, int lines) {
  lines = std::max(1, lines);
  size_t at = 0;
  for (int kept = 0; kept < lines - 1; ++kept) {
    at = text.find('\n', at);
    if (at == std::string::npos) return text;
    ++at;
  }
  // The last line allowed: the text's last, or "..." in place of it and the rest.
  if (text.find('\n', at) == std::string::npos) return text;
  return text.substr(0, at) + "...";
}

std::string FitBoxText(const std::string& text) {
#ifdef TESSAROON_HAVE_XLIB
  std::string out;
  if (FitToXScreen(text, out)) return out;
#endif
  const TextMeasure characters = [](const std::string& s) { return static_cast<int>(Characters(s).size()); };
  return KeepBoxLines(WrapBoxText(Shown(text, kBoxMostLines), characters, kBoxLineChars), kBoxMostLines);
}

}  // namespace platform
