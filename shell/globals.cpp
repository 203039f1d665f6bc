// Storage of the program-wide state declared in globals.h.
#include "shell/globals.h"
#include "platform/stream.h"

std::string path;
ProgramState program;

void WriteLog(const std::string& text) {
  if (debugfile != 0 && program.dbgfile) platform::WriteLine(program.dbgfile, text);
}
