// Reader of the message table "lang.def" and the language choice.
#include "shell/translation.h"

#include <cctype>
#include "platform/stream.h"
#include "platform/strings.h"
#include "platform/system.h"
#include "shell/commondata/commondata.h"
#include "shell/fatalstop.h"
#include "shell/globals.h"
#include "shell/msgid.h"
#include "shell/tables.h"

MessageTable sMsg;
std::string lang;

Translation::State Translation::st;

namespace {

const std::string kEmpty;
const std::string kListTag = "<supported_languages>";   // 21 characters
const std::string kCountTag = "<number_of_messages>";   // 20 characters
// A larger count would only allocate a huge empty table: the line counts as invalid.
constexpr int64_t kMaxMessages = 65535;
constexpr size_t kMessagePrefix = 4;

std::string DropFirst(const std::string& s, size_t n) { return s.size() > n ? s.substr(n) : std::string(); }

// The number at the start of the text: blanks skipped, an optional sign, then decimal digits, or "$"
// and hexadecimal digits, or "%" and binary digits. No digits give 0. Saturates instead of wrapping.
int64_t ParseCount(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int base = 10;
  if (i < s.size() && s[i] == '$') { base = 16; ++i; }
  else if (i < s.size() && s[i] == '%') { base = 2; ++i; }
  int64_t value = 0;
  for (; i < s.size(); ++i) {
    int c = static_cast<unsigned char>(s[i]);
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else break;
    if (digit >= base) break;
    if (value < (int64_t{1} << 40)) value = value * base + digit;
  }
  return negative ? -value : value;
}

// Splits at every ",", keeping empty entries: "" gives one empty entry.
std::vector<std::string> SplitList(const std::string& s) {
  std::vector<std::string> out(1);
  for (char c : s) {
    if (c == ',') out.emplace_back();
    else out.back() += c;
  }
  return out;
}

void InvalidTable() { platform::Notify("Invalid translation file!", false); }

enum class Header { Read, NoList, NoCount };

// Reads the two header lines into the state: the language list from line 1 (NoList when it lacks
// its tag or the table cannot be opened; nothing is changed then), then the count of line 2 (NoCount
// when it lacks its tag or is out of range; the list stays read).
Header ReadHeader(const platform::StreamRef& in, Translation::State& h) {
  // A table that cannot be opened is treated like one whose first line is wrong.
  const std::string line1 = in ? platform::ReadLine(in) : std::string();
  if (!in || line1.find(kListTag) == std::string::npos) return Header::NoList;
  h.supLang = DropFirst(line1, kListTag.size());
  h.languages = SplitList(h.supLang);
  h.numLang = static_cast<int32_t>(h.languages.size());
  const std::string line2 = platform::ReadLine(in);
  if (line2.find(kCountTag) == std::string::npos) return Header::NoCount;
  const int64_t count = ParseCount(DropFirst(line2, kCountTag.size()));
  if (count > kMaxMessages) return Header::NoCount;
  h.numMsg = static_cast<int32_t>(count);
  return Header::Read;
}

// Fills the table's count entries from the lines after the section line of the (lower-cased)
// code; past the end of the file every line reads as empty. Nothing is changed when the table has
// no such section. False when the table did not read sound to its end (a damaged member): what was
// read of it is not to be trusted.
bool ReadSection(const std::string& url, const std::string& code, int32_t count, MessageTable& table) {
  platform::StreamRef in = platform::ReadStream("littleendian::" + url);
  if (!in) return true;
  const std::string section = "<" + code + ">";
  bool found = false;
  while (!platform::Eof(in) && !in->failed) {
    if (platform::ReadLine(in) == section) { found = true; break; }
  }
  if (found) {
    for (int32_t i = 0; i < count; ++i) {
      std::string line;
      if (!platform::Eof(in) && !in->failed) line = platform::ReadLine(in);
      table.set(i, DropFirst(line, kMessagePrefix));
    }
  }
  const bool sound = platform::ReadsSoundToEnd(in);
  platform::CloseStream(in);
  return sound;
}

// The header of a table that opened, read whole first: a damaged table is no table to read.
Header ReadSoundHeader(const platform::StreamRef& in, Translation::State& h, bool& sound) {
  const Header header = ReadHeader(in, h);
  sound = !in || platform::ReadsSoundToEnd(in);
  if (in) platform::CloseStream(in);
  return header;
}

}  // namespace

const std::string& MessageTable::operator[](int64_t index) const {
  if (index < 0 || index >= static_cast<int64_t>(entries_.size())) return kEmpty;
  return entries_[static_cast<size_t>(index)];
}

void MessageTable::reset(int32_t count) {
  entries_.assign(count > 0 ? static_cast<size_t>(count) : 0, std::string());
}

void MessageTable::set(int64_t index, const std::string& text) {
  if (index >= 0 && index < static_cast<int64_t>(entries_.size())) entries_[static_cast<size_t>(index)] = text;
}

int32_t Translation::init(const std::string& url) {
  st.sFile.clear();
  platform::StreamRef in = platform::ReadStream("littleendian::" + url);
  bool sound = true;
  const Header header = ReadSoundHeader(in, st, sound);
  // A table that is there but damaged is the damaged archive; one missing or empty is invalid.
  if (!sound) DamagedArchiveStop();
  if (header != Header::Read) {
    if (header == Header::NoList) st.supLang.clear();
    st.numMsg = 0;
    InvalidTable();
    return 0;
  }
  sMsg.reset(st.numMsg);
  st.sFile = url;
  return 0;
}

int32_t Translation::loadLanguage(const std::string& code) {
  std::string lower = platform::Lower(code);
  if (!isSupported(lower)) {
    platform::Notify("Unsupported '" + lower + "' language!", false);
    st.numMsg = 0;
    return 0;
  }
  // After a failed init there is no file to read: nothing changes.
  if (st.sFile.empty()) return 0;
  if (!ReadSection(st.sFile, lower, st.numMsg, sMsg)) DamagedArchiveStop();
  return 0;
}

MessageTable Translation::peekLanguage(const std::string& url, int32_t setting) {
  MessageTable table;
  State h;
  platform::StreamRef in = platform::ReadStream("littleendian::" + url);
  bool sound = true;
  const Header header = ReadSoundHeader(in, h, sound);
  if (header != Header::Read || !sound) return table;
  auto listed = [&](const std::string& code) {
    for (const std::string& entry : h.languages)
      if (!code.empty() && entry == code) return true;
    return false;
  };
  std::string code = setting >= 0 && setting < h.numLang ? h.languages[static_cast<size_t>(setting)] : autoDetect();
  code = platform::Lower(code);
  if (!listed(code)) code = "en";
  if (!listed(code)) return table;
  table.reset(h.numMsg);
  if (!ReadSection(url, code, h.numMsg, table)) table = MessageTable();
  return table;
}

int32_t Translation::isSupported(const std::string& code) {
  std::string lower = platform::Lower(code);
  if (lower.empty()) return 0;
  for (const std::string& entry : st.languages)
    if (entry == lower) return 1;
  return 0;
}

int32_t Translation::getLangIndex(const std::string& code) {
  std::string lower = platform::Lower(code);
  int32_t found = -1;
  for (size_t i = 0; i < st.languages.size(); ++i)
    if (platform::Lower(st.languages[i]) == lower) found = static_cast<int32_t>(i);
  return found;
}

std::string Translation::autoDetect() { return bv::commondata::GetOSLang(); }

int32_t Translation::free() {
  sMsg.clear();
  return 0;
}

std::string Translation::chooseCode(int32_t& setting) {
  std::string code;
  if (setting == -1) {
    code = autoDetect();
    WriteLog("auto detected language:" + code);
  } else if (setting >= 0 && setting < static_cast<int32_t>(st.languages.size())) {
    code = st.languages[static_cast<size_t>(setting)];
    WriteLog("language specified:" + code);
  } else {
    code = autoDetect();
    setting = -1;
    WriteLog("invalid language number, auto-detected lang:" + code);
  }
  if (!isSupported(code)) code = "en";
  return code;
}

void Translation::selectLanguage(int32_t& setting) {
  lang = chooseCode(setting);
  loadLanguage(lang);
}

void Translation::resetState() {
  st = State{};
  sMsg.clear();
  lang.clear();
}

void RefreshRuleSetNames() {
  static const int kNames[NUM_ESTILOS] = {msg::Classic, msg::FreeCells, msg::GoldenPair, msg::MakeTen, msg::Search};
  for (int i = 0; i < NUM_ESTILOS; ++i)
    if (kNames[i] < sMsg.size()) play.estilos[i] = sMsg[kNames[i]];
}
