/*
 * Both save entry points hand each item to SaveFileIfChanged in list order before returning, so
 * WaitForSaves answers true at once, whatever its timeout.
 */
#include "shell/saveset_stub.h"

#include "shell/config.h"

namespace {
void saveAll(const std::vector<SaveItem>& items, bool last) {
  const SaveReport report(last);
  for (const SaveItem& i : items) SaveFileIfChanged(i.file, i.bytes);
}
}  // namespace

void SaveFilesInBackground(std::vector<SaveItem> items) { saveAll(items, false); }
void SaveFilesNow(std::vector<SaveItem> items, bool last) { saveAll(items, last); }
bool WaitForSaves(int64_t) { return true; }
