// The common-data module on Linux: the settings folder lives below the user's data folder
// ($XDG_DATA_HOME, else ~/.local/share), as the platform layer reports it.
#include "shell/commondata/commondata.h"

#include <cerrno>
#include <vector>
#include "platform/files.h"
#include "platform/strings.h"
#include "platform/system.h"
#include "shell/savefiles.h"

namespace bv::commondata {

std::string CompanyName = "My Company";
std::string GameName = "My Game";
std::string DefaultUser = "Player";

namespace {

constexpr size_t kMaxUserName = 20;

// A folder counts as usable only when a file can be created in it: one of a fresh name, made and
// removed again, so that nothing standing in the folder is opened or removed.
bool FolderWritable(const std::string& folder, FolderProblem* problem) {
  errno = 0;
  if (platform::CanCreateFileIn(folder, savefiles::kWriteProbe)) return true;
  const int error = errno;
  if (problem) *problem = {FolderProblem::Kind::NotWritable, platform::SystemErrorText(error), error};
  return false;
}

// Why a folder could not be made: a file where it or one of its parents belongs, else the
// system's reason.
FolderProblem CreateProblem(const std::string& folder, int error) {
  std::string dir = folder;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (platform::FileType(dir) == 1) return {FolderProblem::Kind::FileInItsPlace, ""};
  for (size_t slash = dir.find('/', 1); slash != std::string::npos; slash = dir.find('/', slash + 1)) {
    const std::string parent = dir.substr(0, slash);
    if (platform::FileType(parent) == 1) return {FolderProblem::Kind::FileInThePlaceOf, parent + "/"};
  }
  return {FolderProblem::Kind::System, platform::SystemErrorText(error), error};
}

// Decodes UTF-8 when the bytes are valid UTF-8, else takes one byte per character.
std::vector<uint32_t> DecodeUserText(const std::string& s) {
  std::vector<uint32_t> out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) break;
    uint32_t code = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) { ok = false; break; }
      code = (code << 6) | (cc & 0x3F);
    }
    if (!ok) break;
    out.push_back(code);
    i += static_cast<size_t>(extra) + 1;
  }
  if (i == s.size()) return out;
  out.clear();
  for (char c : s) out.push_back(static_cast<unsigned char>(c));
  return out;
}

}  // namespace

std::string GetCommonFolder() {
  std::string base = platform::UserSupportFolder();
  if (base.empty()) return "";
  return base + "/" + CompanyName + "/" + GameName + "/";
}

int32_t MakeCommonFolder(const std::string& folder, FolderProblem* problem) {
  if (folder.empty()) {
    if (problem) *problem = {FolderProblem::Kind::NoFolderNamed, ""};
    return 0;
  }
  if (platform::FileType(folder) == 2) return FolderWritable(folder, problem) ? 2 : 0;
  errno = 0;
  if (!platform::CreateDir(folder, true) || platform::FileType(folder) != 2) {
    const int error = errno;
    if (problem) *problem = CreateProblem(folder, error);
    return 0;
  }
  return FolderWritable(folder, problem) ? 1 : 0;
}

std::string GetCurrentUser() {
  std::string name;
  for (uint32_t code : DecodeUserText(platform::EnvText("USER"))) {
    if (name.size() >= kMaxUserName) break;
    if (code < 0x20 || (code >= 0x7F && code < 0xA0)) continue;
    name += code > 0xFF ? '?' : static_cast<char>(code);
  }
  return name.empty() ? DefaultUser : name;
}

std::string GetOSLang() {
  std::string value;
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    value = platform::EnvText(var);
    if (!value.empty()) break;
  }
  // The first entry of a list ("fr:en"), then its language part ("pt_BR.UTF-8", "sr@latin").
  value = value.substr(0, value.find(':'));
  value = value.substr(0, value.find_first_of("_.@"));
  value = platform::Lower(value);
  static const char* const kCodes[] = {"en", "ru", "zh", "de", "fr", "it", "ja", "pt", "sp", "nl", "ar"};
  if (value == "es") return "sp";
  for (const char* code : kCodes)
    if (value == code) return code;
  return "en";
}

std::string GetSpecialFolder() { return ""; }

int32_t getOSVersion() { return -1; }

void ResetNames() {
  CompanyName = "My Company";
  GameName = "My Game";
  DefaultUser = "Player";
}

}  // namespace bv::commondata
