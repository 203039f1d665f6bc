// Storage of the program-wide state declared in globals.h.
#include "shell/globals.h"
#include "platform/stream.h"

std::string path;
std::string dataPath;
platform::TimerRef timer1;

int32_t Terminated = 0;
int32_t force_gexit = 0;
int32_t suspended = 0;

platform::StreamRef dbgfile;

void WriteLog(const std::string& text) {
  if (debugfile != 0 && dbgfile) platform::WriteLine(dbgfile, text);
}
