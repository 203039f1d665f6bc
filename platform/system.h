// System services: title, message boxes, ending the program, standard output, environment.
#pragma once
#include <string>
#include "platform/types.h"

namespace platform {

extern std::string AppTitle;

void Notify(const std::string& text, bool serious = false);
bool Confirm(const std::string& text, bool serious = false);
[[noreturn]] void End();
[[noreturn]] void RuntimeError(const std::string& text);
void Print(const std::string& text);
void DebugLog(const std::string& text);
std::string EnvText(const std::string& name);
void GCCollect();

// Called once by main before anything else: makes AppDir the working folder, installs signal
// handlers that turn SIGINT/SIGTERM into a quit request.
void InitPlatform(int argc, char** argv);

}  // namespace platform
