// Temporary: synchronous stand-ins for the saver's set saves.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SaveItem {
  std::string file;
  std::string bytes;
};
void SaveFilesInBackground(std::vector<SaveItem> items);
void SaveFilesNow(std::vector<SaveItem> items, bool last);
bool WaitForSaves(int64_t timeoutMs);
