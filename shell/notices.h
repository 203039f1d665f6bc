// The notices that start-up and the saves show in the system's box: in the player's language from
// the message table, and in English for stderr, which says the same where no box can show it.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "shell/commondata/commondata.h"
#include "shell/translation.h"

namespace notices {

// Where a notice's lines come from: a message of the table, by its index.
using Words = std::function<std::string(int)>;

// The English text of one of the notices' messages (msg::SettingsKeptElsewhere .. msg::SavedWithAFailedFile,
// msg::SetNotFinished .. msg::CopyNotUsed, msg::DataFileMissing .. msg::SetNeverFinished).
std::string English(int id);
// The message from the table given (which must outlive the words), or its English text where the
// table lacks it (it could not be read).
Words From(const MessageTable& table);
// From the loaded table (sMsg).
Words Loaded();
// English alone: the stderr form of a notice.
Words InEnglish();

// The system's reason for an error number: the commonest (no space left, permission denied, a
// read-only file system, a quota exceeded, an input/output error, no such file or folder) in the words given, any other
// as the system gives it.
std::string Reason(const Words& words, int error);

// What stood in the way of a folder, in words (the system's reason as Reason gives it).
std::string ProblemText(const Words& words, const bv::commondata::FolderProblem& problem);

// A settings folder refused, as the notice names it: the folder and why, either a reason of the
// table's own (a message index) or, with reason 0, the problem met when it was made.
struct Refused {
  std::string folder;
  int reason = 0;
  bv::commondata::FolderProblem problem;
};
// "<folder> (<why>)"
std::string RefusedText(const Words& words, const Refused& refused);

// The settings kept in a fall-back folder: each folder refused with its reason, and the folder used.
std::string SettingsElsewhere(const Words& words, const std::vector<Refused>& refused, const std::string& used);
// The settings folder could not hold its lock: the lock file, why (a message of the table, where
// reasonMessage is non-zero, else the system's reason for its error number), what it risks.
std::string NotLocked(const Words& words, const std::string& lockFile, int error, int reasonMessage = 0);
// Another copy of the game holds the settings folder.
std::string AlreadyRunning(const Words& words, const std::string& folder);
// What is found where the data archive belongs, when it does not serve: nothing, a folder, a file
// the system does not let the game read (with the reason and the first folder this user may not
// enter, if one is why), or a file that is damaged or not the game's own (cut short, emptied, a
// member it must hold missing or unusable).
struct DataFileFound {
  enum class Kind { Missing, Folder, Unreadable, Damaged };
  Kind kind = Kind::Damaged;
  std::string file;
  int error = 0;
  std::string folderNotEntered;
};
// The data archive's stop: what is found, where, and what the player can do.
std::string DataFileStop(const Words& words, const DataFileFound& found);
// A file a save could not write, and why: a message of the table (reasonMessage non-zero), the
// system's reason (its error number, non-zero), or the saver's own words, in English.
struct Unsaved {
  std::string file;
  std::string reason;
  int reasonMessage = 0;
  int error = 0;
};
// "<file>: <reason>"
std::string UnsavedText(const Words& words, const Unsaved& unsaved);
// Files a save could not write, each with its reason.
std::string NotSaved(const Words& words, const std::vector<Unsaved>& failures);

// A save file start-up could not use, and what became of it.
struct SetAside {
  std::string file;    // the save file's path
  int error = 0;       // why it cannot be read (the system's error number); 0: its contents are damaged
  std::string copy;    // what its bytes are kept as: a name in the file's folder, else a full path;
                       // "" when it could not be put aside
  int moveError = 0;   // why it could not be put aside (the system's error number)
  // The save file is a link into a folder that is not there: the reason it can neither be read nor
  // put aside. The notice names the file it links to (the file the player's bytes lie in).
  std::string linkedAway = {};
};
// Save files that could not be used: each file and why, then the copy its bytes are kept as, or
// that it could not be put aside and is not saved while the game runs.
std::string NotUsed(const Words& words, const std::vector<SetAside>& files);

// A save file whose committed set start-up could not finish yet, and why: the system's words or a
// message of the table (reasonMessage non-zero), and the copy that is not used, where one is not.
struct Waiting {
  std::string file;
  int error = 0;            // the system's reason (errno), else the message below
  int reasonMessage = 0;
  std::string copy;
  // Its new bytes are lost (its copy, or the copy of a file of its set, gone or not the game's):
  // they are never put in place, and the start that found them removes what is left of the set.
  bool never = false;
};
// "<file> (<reason>[ <copy>])"; "<file>" alone where it has no reason of its own (no error, no
// message: a file of its set lost its bytes).
std::string WaitingText(const Words& words, const Waiting& waiting);
// The files that wait for their set, each with its reason: those a later start puts in place, then
// those whose new bytes it never can.
std::string NotFinished(const Words& words, const std::vector<Waiting>& files);

}  // namespace notices
