// Reader of the message table "lang.def" and the language choice.
#include "shell/translation.h"

#include <cctype>
#include "platform/stream.h"
#include "platform/strings.h"
#include "platform/system.h"
#include "shell/commondata/commondata.h"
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
  // A table that cannot be opened is treated like one whose first line is wrong.
  std::string line1 = in ? platform::ReadLine(in) : std::string();
  if (!in || line1.find(kListTag) == std::string::npos) {
    if (in) platform::CloseStream(in);
    InvalidTable();
    st.numMsg = 0;
    st.supLang.clear();
    return 0;
  }
  st.supLang = DropFirst(line1, kListTag.size());
  st.languages = SplitList(st.supLang);
  st.numLang = static_cast<int32_t>(st.languages.size());

  std::string line2 = platform::ReadLine(in);
  int64_t count = 0;
  bool valid = line2.find(kCountTag) != std::string::npos;
  if (valid) {
    count = ParseCount(DropFirst(line2, kCountTag.size()));
    valid = count <= kMaxMessages;
  }
  if (!valid) {
    platform::CloseStream(in);
    st.numMsg = 0;
    InvalidTable();
    return 0;
  }
  st.numMsg = static_cast<int32_t>(count);
  sMsg.reset(st.numMsg);
  platform::CloseStream(in);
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
  platform::StreamRef in = platform::ReadStream("littleendian::" + st.sFile);
  if (!in) return 0;
  const std::string section = "<" + lower + ">";
  bool found = false;
  while (!platform::Eof(in) && !in->failed) {
    if (platform::ReadLine(in) == section) { found = true; break; }
  }
  if (found) {
    // Past the end of the file (or after a read error) every line reads as empty.
    for (int32_t i = 0; i < st.numMsg; ++i) {
      std::string line;
      if (!platform::Eof(in) && !in->failed) line = platform::ReadLine(in);
      sMsg.set(i, DropFirst(line, kMessagePrefix));
    }
  }
  platform::CloseStream(in);
  return 0;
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
