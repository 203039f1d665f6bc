// The maker's common-data module: where the per-user settings folder is and whether it can be used,
// what the user is called, and which language the user's environment asks for.
#pragma once
#include <cstdint>
#include <string>

namespace bv::commondata {

extern std::string CompanyName;   // "My Company" until start-up names it
extern std::string GameName;      // "My Game" until start-up names it
extern std::string DefaultUser;   // "Player" until start-up names it

// The user's data folder + "/" + CompanyName + "/" + GameName + "/"; "" when there is none.
// Creates nothing.
std::string GetCommonFolder();
// What stood in the way of a folder: its kind and, for some kinds, a detail.
struct FolderProblem {
  enum class Kind { None, NoFolderNamed, FileInItsPlace, FileInThePlaceOf, NotWritable, System };
  Kind kind = Kind::None;
  std::string detail;   // the parent that is a file (with its "/"), or the system's words
  int error = 0;        // the system's error number behind those words, 0 for none
};
// 2: the folder exists and a file can be created in it; 1: it was created now (with its missing
// parents); 0: it cannot be made or written, or the path is empty. With 0, problem (when given)
// says what stood in the way.
int32_t MakeCommonFolder(const std::string& folder, FolderProblem* problem = nullptr);
// USER as Latin-1 text without control characters, at most 20 characters; DefaultUser when empty.
std::string GetCurrentUser();
// A two-letter code from LANGUAGE, LC_ALL, LC_MESSAGES or LANG (the first that is set): "en",
// "ru", "zh", "de", "fr", "it", "ja", "pt", "sp" (for "es" too), "nl" or "ar"; "en" otherwise.
std::string GetOSLang();
std::string GetSpecialFolder();   // ""
int32_t getOSVersion();           // -1

// Back to the module's own names (tests start from them).
void ResetNames();

}  // namespace bv::commondata
