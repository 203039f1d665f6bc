// String helpers over 8-bit text: each char is one character code 0..255; positions are 1-based.
#include "platform/strings.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace platform {
namespace {

// Pure functions over byte strings: each builds its result from its arguments and touches no
// shared state, so calls need no order. Plain char may be signed, so the trimming, ordering and
// encoding code widens bytes through this helper first; without it 0xE9 could compare as a
// negative number. Searching and cutting clamp odd positions and counts instead of throwing. The
// number parsers read the longest prefix they understand and give 0 when there is none.
inline unsigned Code(char c) { return static_cast<unsigned char>(c); }

}  // namespace

// Changes A to Z only, whatever the locale; codes from 128 up pass through, so accented letters
// keep their case and UTF-8 stays intact.
std::string Lower(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

std::string Upper(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

// Gives a 1-based position, or 0 for no match. Instr("abcabc", "c", 4) searches from index 3,
// finds index 5 and returns 6. An empty sub returns start itself, even past the end of s.
int Instr(const std::string& s, const std::string& sub, int start) {
  if (start < 1) start = 1;
  if (sub.empty()) return start;
  if (static_cast<size_t>(start - 1) > s.size()) return 0;
  size_t p = s.find(sub, static_cast<size_t>(start - 1));
  return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

std::string Left(const std::string& s, int n) {
  if (n <= 0) return "";
  return s.substr(0, static_cast<size_t>(n));
}

std::string Right(const std::string& s, int n) {
  if (n <= 0) return "";
  // Also keeps the subtraction below from wrapping around.
  if (static_cast<size_t>(n) >= s.size()) return s;
  return s.substr(s.size() - static_cast<size_t>(n));
}

// A negative n means "to the end". Mid("hello", -1, 4) covers positions -1 to 2, so n becomes 2
// and the result is "he".
std::string Mid(const std::string& s, int start, int n) {
  if (start < 1) {
    // A window starting before the text keeps only its part inside it.
    if (n >= 0) n = n + start - 1 < 0 ? 0 : n + start - 1;
    start = 1;
  }
  // substr throws when its start lies beyond the end, so such a start returns here.
  if (static_cast<size_t>(start - 1) >= s.size()) return "";
  if (n < 0) return s.substr(static_cast<size_t>(start - 1));
  return s.substr(static_cast<size_t>(start - 1), static_cast<size_t>(n));
}

// Codes 0 to 32 count as blank, NUL and line ends included; a Latin-1 no-break space (160) stays.
std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && Code(s[b]) <= 32) ++b;
  while (e > b && Code(s[e - 1]) <= 32) --e;
  return s.substr(b, e - b);
}

std::string DropFirst(const std::string& s, int n) {
  if (n <= 0) return s;
  if (static_cast<size_t>(n) >= s.size()) return "";
  return s.substr(static_cast<size_t>(n));
}

std::string ReplaceAll(const std::string& s, const std::string& from, const std::string& to) {
  // An empty pattern matches everywhere without moving i on, so the loop would never end.
  if (from.empty()) return s;
  std::string r;
  size_t i = 0;
  for (;;) {
    size_t p = s.find(from, i);
    if (p == std::string::npos) break;
    r.append(s, i, p - i);
    r += to;
    // The search resumes in the source after the match, so inserted text is never searched again:
    // "aaa" with "aa" to "b" gives "ba".
    i = p + from.size();
  }
  r.append(s, i, std::string::npos);
  return r;
}

// Always returns one piece more than the separators found: "a,,b" gives "a", "", "b", and an empty
// s gives one empty piece.
std::vector<std::string> Split(const std::string& s, const std::string& sep) {
  std::vector<std::string> out;
  if (sep.empty()) {
    out.push_back(s);
    return out;
  }
  size_t i = 0;
  for (;;) {
    size_t p = s.find(sep, i);
    if (p == std::string::npos) break;
    out.push_back(s.substr(i, p - i));
    i = p + sep.size();
  }
  out.push_back(s.substr(i));
  return out;
}

// Takes leading blanks, a sign, then $ for hexadecimal, % for binary, or decimal digits, and stops
// at the first character that does not fit: "-$1F" is -31, "12ab" is 12, "abc" is 0.
int32_t ParseInt(const std::string& s) {
  size_t i = 0, n = s.size();
  while (i < n && Code(s[i]) <= 32) ++i;
  bool neg = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  uint32_t v = 0;  // wraps like the 32-bit result it becomes
  if (i < n && s[i] == '$') {
    for (++i; i < n; ++i) {
      char c = s[i];
      unsigned d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else break;
      v = v * 16 + d;
    }
  } else if (i < n && s[i] == '%') {
    for (++i; i < n && (s[i] == '0' || s[i] == '1'); ++i) v = v * 2 + static_cast<unsigned>(s[i] - '0');
  } else {
    for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i) v = v * 10 + static_cast<unsigned>(s[i] - '0');
  }
  // Negating while unsigned avoids signed overflow; "-2147483648" comes out exactly.
  if (neg) v = 0u - v;
  return static_cast<int32_t>(v);
}

double ParseFloat(const std::string& s) {
  size_t i = 0, n = s.size();
  while (i < n && Code(s[i]) <= 32) ++i;
  size_t b = i;
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  // Counted on both sides of the point, so ".5" and "5." are numbers but "." is not.
  size_t digits = 0;
  while (i < n && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return 0.0;
  // The exponent joins the number only if a digit follows it; "2e+" reads as 2.
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < n && s[j] >= '0' && s[j] <= '9') {
      while (j < n && s[j] >= '0' && s[j] <= '9') ++j;
      i = j;
    }
  }
  // from_chars takes no leading '+' and ignores the locale.
  size_t start = b;
  bool neg = false;
  if (s[start] == '+' || s[start] == '-') neg = s[start++] == '-';
  double v = 0.0;
  auto res = std::from_chars(s.data() + start, s.data() + i, v, std::chars_format::general);
  // from_chars leaves v untouched when out of range, so the result is chosen here: "1e400" gives
  // infinity, "1e-400" zero.
  if (res.ec == std::errc::result_out_of_range) {
    // Too large gives infinity, too small (a negative exponent) zero, as the C library does.
    size_t e = s.find_first_of("eE", start);
    bool tiny = e != std::string::npos && e + 1 < i && s[e + 1] == '-';
    v = tiny ? 0.0 : HUGE_VAL;
  }
  return neg ? -v : v;
}

std::string IntText(int64_t v) { return std::to_string(v); }

// Nine significant digits let a float be read back unchanged; the # flag keeps the point and
// trailing zeros, so 1 prints as "1.00000000".
std::string FloatText9g(float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%#.9g", static_cast<double>(v));
  return buf;
}

// Keeps the low eight bits: 256 gives a NUL character, -1 gives code 255.
std::string Chr(int code) { return std::string(1, static_cast<char>(code & 255)); }

int Asc(const std::string& s) { return s.empty() ? -1 : static_cast<int>(Code(s[0])); }

std::string Latin1ToUtf8(const std::string& s) {
  std::string r;
  r.reserve(s.size());
  for (char ch : s) {
    unsigned c = Code(ch);
    if (c < 0x80) {
      r += ch;
    } else {
      // Two bytes cover every code up to 255: 0xE9 becomes 0xC3 0xA9.
      r += static_cast<char>(0xC0 | (c >> 6));
      r += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return r;
}

std::string Utf8ToLatin1(const std::string& s, char replacement) {
  std::string r;
  size_t i = 0, n = s.size();
  while (i < n) {
    unsigned c = Code(s[i]);
    if (c < 0x80) {
      r += s[i++];
      continue;
    }
    int len = c >= 0xF0 && c < 0xF8 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    // Bytes from 0xF8 up fall into the three-byte case above and are turned down here.
    if (c >= 0xF8) len = 0;
    uint32_t cp = len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = len > 0 && i + static_cast<size_t>(len) <= n;
    for (int k = 1; ok && k < len; ++k) {
      unsigned cc = Code(s[i + static_cast<size_t>(k)]);
      if ((cc & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (cc & 0x3F);
    }
    // A bad or cut-off sequence costs one replacement and one byte, then decoding retries at the
    // next byte. A well-formed character above 0xFF gives a single replacement for its whole
    // sequence.
    if (!ok) {
      r += replacement;
      ++i;
      continue;
    }
    r += cp <= 0xFF ? static_cast<char>(cp) : replacement;
    i += static_cast<size_t>(len);
  }
  return r;
}

// Tabs and line ends are escaped too. A backslash already in the text is not, so the result cannot
// be turned back reliably.
std::string PrintableText(const std::string& s) {
  std::string r;
  const auto escape = [&r](unsigned c) {
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02x", c);
    r += hex;
  };
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    const unsigned c = Code(s[i]);
    if (c < 0x80) {
      if (c < 0x20 || c == 0x7F) escape(c);
      else r += s[i];
      ++i;
      continue;
    }
    // A well-formed UTF-8 sequence (no overlong form, no surrogate, nothing past U+10FFFF) other
    // than a C1 control stays whole; anything else is escaped byte by byte.
    const size_t len = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    bool ok = len > 0 && i + len <= n;
    uint32_t cp = len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; ok && k < len; ++k) {
      const unsigned cc = Code(s[i + k]);
      ok = (cc & 0xC0) == 0x80;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // The smallest code each length may carry: 0xE0 0x80 0xAF decodes to 0x2F, below 0x800, and is
    // escaped.
    const uint32_t least = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
    ok = ok && cp >= least && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF) && !(cp >= 0x80 && cp <= 0x9F);
    if (!ok) {
      escape(c);
      ++i;
      continue;
    }
    r.append(s, i, len);
    i += len;
  }
  return r;
}

// A strict order usable for sorting: equal texts give false, a prefix comes before the longer
// text, and "z" (122) comes before 0xE9 (233).
bool TextLess(const std::string& a, const std::string& b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return Code(a[i]) < Code(b[i]);
  }
  return a.size() < b.size();
}

}  // namespace platform
