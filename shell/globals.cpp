// Storage of the program-wide state declared in globals.h.
#include "shell/globals.h"
#include "platform/stream.h"

std::string path;
std::string program.dataPath;
platform::TimerRef program.timer1;

int32_t program.Terminated = 0;
int32_t program.force_gexit = 0;
int32_t program.suspended = 0;

platform::StreamRef program.dbgfile;

void WriteLog(const std::string& text) {
  if (debugfile != 0 && program.dbgfile) platform::WriteLine(program.dbgfile, text);
}
