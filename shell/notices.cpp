// The notices' texts: their English words and how each notice is put together from its lines.
#include "shell/notices.h"

#include <cerrno>

#include "platform/system.h"
#include "shell/msgid.h"

namespace notices {

// Answers only for the messages the notices use; an id without a case here comes back as "", so a
// notice that starts using another message needs its English added too. The wording depends on
// where a text is placed: whole sentences stand on their own lines, while lower-case fragments go
// inside brackets or after a colon.
std::string English(int id) {
  switch (id) {
    case msg::SettingsKeptElsewhere: return "Your settings, records and profiles cannot be kept where the game keeps them:";
    case msg::KeptInThisFolder: return "They are kept in this folder instead:";
    case msg::NoUserDataFolder: return "no user data folder: neither XDG_DATA_HOME nor HOME is set to a full path";
    case msg::HomeNotSet: return "HOME is not set";
    case msg::HomeNotAFullPath: return "HOME is not a full path";
    case msg::FolderNotLocked: return "The settings folder could not be locked:";
    case msg::RunsWithoutTheLock:
      return "The game runs on, but a second copy of the game started on the same folder would not be stopped, "
             "and the two could save over each other's progress.";
    case msg::AlreadyRunning: return "The game is already running with the settings in this folder:";
    case msg::CloseItFirst: return "Close it before starting the game again.";
    case msg::FilesNotSaved: return "The game could not save these files:";
    case msg::ChangesNotStored:
      return "Changes since the last save could not be stored; what was saved before is left as it was.";
    // Ends in a colon because ProblemText appends a space and the reason; CopyNotUsed does the
    // same for the copy's name that WaitingText adds.
    case msg::CannotBeWritten: return "it cannot be written:";
    case msg::FileInItsPlace: return "a file is in its place";
    case msg::FileInThePlaceOf: return "a file is in the place of";
    case msg::NoFolderNamed: return "no folder is named";
    case msg::UserDataPathTooLong:
      return "no user data folder: the path that XDG_DATA_HOME or HOME gives is too long (over 1023 characters)";
    case msg::DataFileDamaged:
      return "The game data file cannot be read: it is damaged or does not belong to this version of the game. "
             "It is here:";
    case msg::ReinstallTheGame: return "Please reinstall the game.";
    case msg::FilesNotUsed: return "The game could not use these files:";
    case msg::ContentsDamaged: return "its contents are damaged";
    case msg::KeptAs: return "Kept unchanged as";
    // Has no full stop since NotUsed carries the sentence on: a bracketed reason, a comma, then
    // NotSavedWhileRunning, which therefore begins with "so".
    case msg::NotPutAside: return "It could not be put aside";
    case msg::NotSavedWhileRunning: return "so the game does not save over it while it runs.";
    case msg::GoesOnWithDefaults:
      return "The game goes on with the defaults of these files and saves new ones in their place; the copies kept "
             "are left as they are.";
    case msg::SavedWithAFailedFile: return "a file saved together with it could not be written";
    case msg::SetNotFinished:
      return "Progress saved in the last game could not be put in place in these files yet. It is kept, and "
             "the game puts it in place at a later start:";
    case msg::FolderNotThere: return "its folder is not there";
    case msg::CopyNotThere: return "its new copy is not there";
    case msg::CopyNotUsed: return "its new copy is not one the game wrote, so it is not used:";
    case msg::DataFileMissing: return "The game data file is missing. It belongs here:";
    case msg::DataFileIsAFolder: return "In the place of the game data file there is a folder:";
    case msg::DataFileUnreadable: return "The game data file cannot be read:";
    case msg::FolderNotEntered: return "this user may not enter the folder";
    case msg::ReinstallOrAskTheAdministrator:
      return "Please reinstall the game, or ask the system's administrator to make it readable.";
    // The system's own English words for these reasons.
    case msg::NoSpaceLeft: return "No space left on device";
    case msg::PermissionDenied: return "Permission denied";
    case msg::ReadOnlyFileSystem: return "Read-only file system";
    case msg::QuotaExceeded: return "Disk quota exceeded";
    case msg::InputOutputError: return "Input/output error";
    case msg::NoSuchFile: return "No such file or directory";
    case msg::LinkInPlaceOfLock: return "a symbolic link stands in the place of the lock file";
    case msg::SetNeverFinished:
      return "Progress saved in the last game can never be put in place in these files, as one of them lost it. "
             "The game goes on with what they held before, and what was left of that progress is removed:";
    default: return "";
  }
}

// The table is read when a line is asked for: it must outlive the words.
Words From(const MessageTable& table) {
  return [&table](int id) {
    const std::string& text = table[id];
    // The fallback is decided for each message, not for the table as a whole, so a table lacking a
    // few lines gives a notice in two languages rather than one with gaps.
    return text.empty() ? English(id) : text;
  };
}

Words Loaded() { return From(sMsg); }

// Reads no table at all, so these words also serve when none has been loaded.
Words InEnglish() { return [](int id) { return English(id); }; }

// Error 0 has no case of its own and would go to the system's text, so ProblemText, UnsavedText
// and WaitingText call this only with a non-zero number. In the default branch the words given
// play no part, so that text may differ in language from the lines around it.
std::string Reason(const Words& words, int error) {
  switch (error) {
    case ENOSPC: return words(msg::NoSpaceLeft);
    case EACCES: return words(msg::PermissionDenied);
    case EROFS: return words(msg::ReadOnlyFileSystem);
    case EDQUOT: return words(msg::QuotaExceeded);
    case EIO: return words(msg::InputOutputError);
    case ENOENT: return words(msg::NoSuchFile);
    default: return platform::SystemErrorText(error);
  }
}

std::string ProblemText(const Words& words, const bv::commondata::FolderProblem& problem) {
  using Kind = bv::commondata::FolderProblem::Kind;
  // Worked out ahead of the switch but used only by NotWritable and System. With error 0 the
  // detail itself serves as the reason; for FileInThePlaceOf the detail is instead what the
  // message's "in the place of" refers to. NotWritable with EACCES reads in English "it cannot be
  // written: Permission denied".
  const std::string system = problem.error != 0 ? Reason(words, problem.error) : problem.detail;
  switch (problem.kind) {
    case Kind::NoFolderNamed: return words(msg::NoFolderNamed);
    case Kind::FileInItsPlace: return words(msg::FileInItsPlace);
    case Kind::FileInThePlaceOf: return words(msg::FileInThePlaceOf) + " " + problem.detail;
    case Kind::NotWritable: return words(msg::CannotBeWritten) + " " + system;
    case Kind::System: return system;
    case Kind::None: break;
  }
  return "";
}

std::string RefusedText(const Words& words, const Refused& refused) {
  // Zero can mean "no message" because index 0 of the table is a bonus word that no notice uses. A
  // non-zero reason wins and the problem is then not looked at; with reason 0 the problem must
  // have a kind other than None, or the brackets stay empty.
  return refused.folder + " (" + (refused.reason != 0 ? words(refused.reason) : ProblemText(words, refused.problem)) +
         ")";
}

std::string SettingsElsewhere(const Words& words, const std::vector<Refused>& refused, const std::string& used) {
  std::string text = words(msg::SettingsKeptElsewhere);
  // Each entry brings its own line break in front, so the heading needs none and the last entry
  // leaves none behind.
  for (const Refused& r : refused) (text += "\n") += RefusedText(words, r);
  return text + "\n\n" + words(msg::KeptInThisFolder) + "\n" + used;
}

std::string NotLocked(const Words& words, const std::string& lockFile, int error, int reasonMessage) {
  // When a message is given, the error number is ignored.
  const std::string why = reasonMessage != 0 ? words(reasonMessage) : Reason(words, error);
  return words(msg::FolderNotLocked) + "\n" + lockFile + " (" + why + ")\n\n" + words(msg::RunsWithoutTheLock);
}

std::string AlreadyRunning(const Words& words, const std::string& folder) {
  return words(msg::AlreadyRunning) + "\n" + folder + "\n\n" + words(msg::CloseItFirst);
}

std::string DataFileStop(const Words& words, const DataFileFound& found) {
  switch (found.kind) {
    case DataFileFound::Kind::Missing:
      return words(msg::DataFileMissing) + "\n" + found.file + "\n\n" + words(msg::ReinstallTheGame);
    case DataFileFound::Kind::Folder:
      return words(msg::DataFileIsAFolder) + "\n" + found.file + "\n\n" + words(msg::ReinstallTheGame);
    case DataFileFound::Kind::Unreadable:
      // The brackets around the conditional are needed, as + binds tighter than ?:. For file F,
      // EACCES and folder D the line reads "F (Permission denied): this user may not enter the
      // folder D".
      return words(msg::DataFileUnreadable) + "\n" + found.file + " (" + Reason(words, found.error) + ")" +
             (found.folderNotEntered.empty() ? "" : ": " + words(msg::FolderNotEntered) + " " + found.folderNotEntered) +
             "\n\n" + words(msg::ReinstallOrAskTheAdministrator);
    // Damaged is also the kind a DataFileFound starts with, so one whose kind was never set gets
    // the text below.
    case DataFileFound::Kind::Damaged: break;
  }
  return words(msg::DataFileDamaged) + "\n" + found.file + "\n\n" + words(msg::ReinstallTheGame);
}

std::string UnsavedText(const Words& words, const Unsaved& unsaved) {
  // The order matters: a table message beats an error number, and the saver's own words come last,
  // as they are the one form that stays English whatever words are passed.
  return unsaved.file + ": " +
         (unsaved.reasonMessage != 0 ? words(unsaved.reasonMessage)
                                     : unsaved.error != 0 ? Reason(words, unsaved.error) : unsaved.reason);
}

std::string NotSaved(const Words& words, const std::vector<Unsaved>& failures) {
  // This break plus the one before each entry leaves an empty line between the heading and the
  // first file; the files then follow on consecutive lines.
  std::string text = words(msg::FilesNotSaved) + "\n";
  for (const Unsaved& f : failures) (text += "\n") += UnsavedText(words, f);
  return text + "\n\n" + words(msg::ChangesNotStored);
}

std::string NotUsed(const Words& words, const std::vector<SetAside>& files) {
  std::string text = words(msg::FilesNotUsed);
  // Set once a copy exists, because the closing sentence speaks of copies kept and of new files
  // saved in their place.
  bool kept = false;
  for (const SetAside& f : files) {
    // Tested first because it overrides the other fields: the path linked to is named instead of
    // the save file, and error, copy and moveError are not read.
    if (!f.linkedAway.empty()) {
      const std::string why = " (" + words(msg::FolderNotThere) + ")";
      text += "\n\n" + f.linkedAway + why + "\n" + words(msg::NotPutAside) + why + ", " + words(msg::NotSavedWhileRunning);
      continue;
    }
    text += "\n\n" + f.file + " (" + (f.error != 0 ? Reason(words, f.error) : words(msg::ContentsDamaged)) + ")\n";
    if (!f.copy.empty()) {
      text += words(msg::KeptAs) + " " + f.copy;
      kept = true;
    } else {
      text += words(msg::NotPutAside) + " (" + Reason(words, f.moveError) + "), " +
              words(msg::NotSavedWhileRunning);
    }
  }
  // One kept copy is enough: with one file kept and another not put aside, the closing sentence
  // still follows both.
  return kept ? text + "\n\n" + words(msg::GoesOnWithDefaults) : text;
}

std::string WaitingText(const Words& words, const Waiting& waiting) {
  // A file that waits for nothing of its own (its set's other file lost its bytes) has no reason.
  if (waiting.reasonMessage == 0 && waiting.error == 0) return waiting.file;
  // At least one of the two is non-zero here, so Reason is never handed 0.
  const std::string why = waiting.reasonMessage != 0 ? words(waiting.reasonMessage) : Reason(words, waiting.error);
  return waiting.file + " (" + why + (waiting.copy.empty() ? "" : " " + waiting.copy) + ")";
}

std::string NotFinished(const Words& words, const std::vector<Waiting>& files) {
  // The files a later start puts in place, then those whose new bytes it never can.
  std::string text;
  // Two passes over the same list group the files while keeping their given order within each
  // group. With A and C waiting and B lost, given as A, B, C, the text is the first heading with A
  // and C, then the second with B.
  for (const bool never : {false, true}) {
    std::string part;
    for (const Waiting& w : files)
      if (w.never == never) (part += '\n') += WaitingText(words, w);
    // A group without files gets no heading, so an empty list gives "".
    if (part.empty()) continue;
    // Separates the groups only when the first one wrote something, so a lone second group does
    // not begin with blank lines.
    if (!text.empty()) text += "\n\n";
    text += words(never ? msg::SetNeverFinished : msg::SetNotFinished) + "\n" + part;
  }
  return text;
}

}  // namespace notices
