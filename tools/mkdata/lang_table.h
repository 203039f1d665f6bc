// Compiles the readable message sources (data/lang/<code>.txt, UTF-8) into the game's 8-bit message
// table "lang.def". Kept header-only so the tests can build the table in memory exactly as the
// generator does.
//
// Source format: "#" lines and blank lines are ignored; "NNN text" is message NNN (a bare "NNN" is an
// empty message); "@label", "@auto" and "@name" give the options dialog's language line (its label,
// the automatic choice and the language's own name). Every index 0..kFixedCount-1 must appear once.
#pragma once
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/mkdata/generator.h"

namespace mkdata::lang {

// Messages 0..435 have fixed meanings; the language line follows them.
constexpr int kFixedCount = 436;

// Indices no screen reads: written as empty messages.
inline bool IsUnused(int i) { return (i >= 13 && i <= 15) || i == 342 || (i >= 374 && i <= 386); }

// Texts drawn with word wrap, where "|" forces a line break: quest-map and scene dialogue, the
// finale narrations and the trophy hints (251 doubles as a one-line notice, so it may not break).
inline bool AllowsBreak(int i) {
  return i == 104 || i == 105 || (i >= 107 && i <= 179) || (i >= 249 && i <= 262 && i != 251) ||
         (i >= 266 && i <= 268) || (i >= 271 && i <= 273) || i == 334 || (i >= 336 && i <= 341) ||
         (i >= 345 && i <= 351);
}

struct Source {
  std::string code;                // language code, lower case
  std::vector<std::string> text;   // kFixedCount messages, Latin-1
  std::string label, autoName, ownName;  // language line, Latin-1
};

inline std::string Index3(int i) {
  char b[16];
  snprintf(b, sizeof b, "%03d", i);
  return b;
}

// UTF-8 to Latin-1. Fails on malformed UTF-8, on characters above U+00FF and on control characters
// (C0, DEL and C1), none of which the 8-bit table can carry.
inline std::string ToLatin1(const std::string& s, const std::string& where) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp;
    size_t len;
    if (c < 0x80) { cp = c; len = 1; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
    else throw Error(where + ": invalid UTF-8");
    if (i + len > s.size()) throw Error(where + ": invalid UTF-8");
    for (size_t k = 1; k < len; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) throw Error(where + ": invalid UTF-8");
      cp = (cp << 6) | (d & 0x3F);
    }
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000))
      throw Error(where + ": invalid UTF-8");
    if (cp > 0xFF) {
      char b[16];
      snprintf(b, sizeof b, "U+%04X", static_cast<unsigned>(cp));
      throw Error(where + ": character " + b + " is not Latin-1");
    }
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) {
      char b[16];
      snprintf(b, sizeof b, "0x%02X", static_cast<unsigned>(cp));
      throw Error(where + ": control character " + b + " is not allowed");
    }
    out.push_back(static_cast<char>(cp));
    i += len;
  }
  return out;
}

// Language codes, one per line ("#" comments allowed), in table order.
inline std::vector<std::string> ParseLanguageList(const std::string& text, const std::string& file) {
  std::vector<std::string> codes;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    for (char c : line)
      if (c < 'a' || c > 'z') throw Error(file + ": language code \"" + line + "\" is not lower-case letters");
    for (const auto& c : codes)
      if (c == line) throw Error(file + ": language \"" + line + "\" listed twice");
    codes.push_back(line);
  }
  if (codes.empty()) throw Error(file + ": no languages listed");
  bool hasEn = false;
  for (const auto& c : codes) hasEn = hasEn || c == "en";
  if (!hasEn) throw Error(file + ": \"en\" must be listed (it is the fallback language)");
  return codes;
}

// Parses one language's source; `file` names it in error messages.
inline Source ParseSource(const std::string& text, const std::string& file, const std::string& code) {
  Source src;
  src.code = code;
  src.text.assign(kFixedCount, std::string());
  std::vector<bool> seen(kFixedCount, false);
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  auto checkBlanks = [&](const std::string& t, const std::string& where) {
    if (!t.empty() && (t.front() == ' ' || t.back() == ' '))
      throw Error(where + ": text starts or ends with a blank");
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (lineNo == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);  // UTF-8 BOM
    if (line.empty() || line[0] == '#') continue;
    const std::string where = file + ":" + std::to_string(lineNo);
    if (line[0] == '@') {
      size_t sp = line.find(' ');
      std::string key = line.substr(0, sp);
      std::string value = sp == std::string::npos ? "" : ToLatin1(line.substr(sp + 1), where);
      checkBlanks(value, where);
      if (value.empty()) throw Error(where + ": " + key + " needs a text");
      if (value.find('|') != std::string::npos) throw Error(where + ": \"|\" in a one-line text");
      if (key == "@label") src.label = value;
      else if (key == "@auto") src.autoName = value;
      else if (key == "@name") src.ownName = value;
      else throw Error(where + ": unknown key " + key);
      continue;
    }
    if (line.size() < 3 || !isdigit((unsigned char)line[0]) || !isdigit((unsigned char)line[1]) ||
        !isdigit((unsigned char)line[2]) || (line.size() > 3 && line[3] != ' '))
      throw Error(where + ": expected \"NNN text\"");
    int idx = std::stoi(line.substr(0, 3));
    if (idx >= kFixedCount) throw Error(where + ": message " + Index3(idx) + " is out of range");
    if (seen[idx]) throw Error(where + ": message " + Index3(idx) + " appears twice");
    seen[idx] = true;
    std::string t = line.size() > 4 ? ToLatin1(line.substr(4), where) : std::string();
    checkBlanks(t, where);
    if (IsUnused(idx) && !t.empty())
      throw Error(where + ": message " + Index3(idx) + " is unused and must be empty");
    if (!IsUnused(idx) && t.empty()) throw Error(where + ": message " + Index3(idx) + " is empty");
    if (!AllowsBreak(idx) && t.find('|') != std::string::npos)
      throw Error(where + ": message " + Index3(idx) + " is drawn on one line and cannot hold \"|\"");
    src.text[idx] = t;
  }
  for (int i = 0; i < kFixedCount; ++i)
    if (!seen[i]) throw Error(file + ": message " + Index3(i) + " is missing");
  if (src.label.empty()) throw Error(file + ": @label is missing");
  if (src.autoName.empty()) throw Error(file + ": @auto is missing");
  if (src.ownName.empty()) throw Error(file + ": @name is missing");
  return src;
}

// Writes the table: the two header lines, then per language its section line and N message lines
// (fixed messages, label, automatic, every language's own name in list order). LF line ends only.
inline std::string BuildLangDef(const std::vector<Source>& langs) {
  const int n = kFixedCount + static_cast<int>(langs.size()) + 2;
  std::string out = "<supported_languages>";
  for (size_t k = 0; k < langs.size(); ++k) out += (k ? "," : "") + langs[k].code;
  out += "\n<number_of_messages>" + std::to_string(n) + "\n";
  for (const auto& l : langs) {
    out += "<" + l.code + ">\n";
    std::vector<std::string> msgs = l.text;
    msgs.push_back(l.label);
    msgs.push_back(l.autoName);
    for (const auto& other : langs) msgs.push_back(other.ownName);
    for (int i = 0; i < n; ++i) out += Index3(i) + " " + msgs[i] + "\n";
  }
  return out;
}

inline std::string ReadTextFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw Error(path + ": cannot be read");
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Reads data/lang (languages.txt and one <code>.txt per language) under `sourceDir`.
inline std::string BuildLangDefFromSources(const std::string& sourceDir) {
  const std::string dir = sourceDir + "/data/lang/";
  auto codes = ParseLanguageList(ReadTextFile(dir + "languages.txt"), "data/lang/languages.txt");
  std::vector<Source> langs;
  for (const auto& code : codes)
    langs.push_back(ParseSource(ReadTextFile(dir + code + ".txt"), "data/lang/" + code + ".txt", code));
  return BuildLangDef(langs);
}

}  // namespace mkdata::lang
