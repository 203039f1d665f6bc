// The message table: "lang.def" (language list, message count, one section per language), the
// current language's texts in sMsg, and the choice of language.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The texts of the current language. Reading goes through operator[], which is bounds-checked: an
// index outside the table gives the empty text, so a short or missing table never faults a screen.
class MessageTable {
 public:
  const std::string& operator[](int64_t index) const;
  int32_t size() const { return static_cast<int32_t>(entries_.size()); }
  bool empty() const { return entries_.empty(); }
  // Replaces the table by count empty entries (none when count <= 0).
  void reset(int32_t count);
  void clear() { entries_.clear(); }
  // Writes an entry; an index outside the table is ignored.
  void set(int64_t index, const std::string& text);

 private:
  std::vector<std::string> entries_;
};

extern MessageTable sMsg;   // entry k is message k of the loaded language
extern std::string lang;    // code of the language last asked of Translation::loadLanguage

// Bounds-checked read of one message: "" for an index outside the table.
inline const std::string& Msg(int64_t index) { return sMsg[index]; }

struct Translation {
  // The header of the table last read.
  struct State {
    std::string supLang;                  // raw list text of line 1, after its tag
    std::vector<std::string> languages;   // supLang split at ","
    int32_t numLang = 0;
    int32_t numMsg = 0;                   // message count of line 2; 0 after a failure
    std::string sFile;                    // URL given to init; "" unless init succeeded
  };
  static State st;

  // Reads the two header lines and makes sMsg numMsg empty entries. Always 0. A table that is
  // there but does not read sound to its end is the damaged-archive stop (DamagedArchiveStop).
  static int32_t init(const std::string& url);
  // Fills sMsg from the section of the (lower-cased) code. Always 0. A damaged table stops as
  // init's does.
  static int32_t loadLanguage(const std::string& code);
  // 1 when the lower-cased code equals one entry of the language list; the empty code is never supported.
  static int32_t isSupported(const std::string& code);
  // Index of the entry equal to the code, both lower-cased; the last such entry; -1 when none.
  static int32_t getLangIndex(const std::string& code);
  // The OS language (bv::commondata::GetOSLang).
  static std::string autoDetect();
  // The messages of the language the setting chooses (as chooseCode does, without its log lines),
  // read from the table at url without a notice and without touching sMsg or the state: for a box
  // shown before start-up loads the table. Empty when the table or its section cannot be read, or the table is damaged.
  static MessageTable peekLanguage(const std::string& url, int32_t setting);
  // Empties sMsg; the header globals keep their values. Always 0.
  static int32_t free();

  // The language choice of start-up and of the options dialog: the code at position `setting` of the
  // list, else the OS language (an out-of-range setting is reset to -1, automatic), else "en" when
  // the chosen code is not supported. Writes the start-up log lines of the choice.
  static std::string chooseCode(int32_t& setting);
  // chooseCode, then that code becomes lang and its messages are loaded (the options dialog's change
  // of language does the same).
  static void selectLanguage(int32_t& setting);

  // Back to the state before any table was read (tests start from it).
  static void resetState();
};

// The rule-set names (estilos) from the loaded table; a name the table lacks keeps its text. Start-up
// and the options dialog's change of language both call it.
void RefreshRuleSetNames();
