// The archive password, rebuilt at run time from the scrambled form the build generated.
#include "shell/decrypt.h"

#if __has_include("archive_key.h")
#include "archive_key.h"
std::string ArchivePassword() {
  return Decrypt(std::string(kScrambledArchiveKey, sizeof(kScrambledArchiveKey) - 1));
}
#else
// Without the generated key the archive is opened without a password.
std::string ArchivePassword() { return std::string(); }
#endif
