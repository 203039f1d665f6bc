// System services: title, message boxes, ending the program, standard output, environment.
#pragma once
#include <functional>
#include <string>
#include "platform/types.h"

namespace platform {

extern std::string AppTitle;

// A box with OK (Notify) or Yes and No (Confirm: true for Yes). Where no box can be shown, or a
// quit request (SIGINT, SIGTERM, SIGHUP, the window's close) is pending or a signal has asked the program
// to end, the text goes to stderr instead. A quit request while the box shows ends it as OK or No,
// and stays pending for the game's loops. The box breaks the text into lines that fit the screen
// (FitBoxText); the stderr line keeps it as given.
void Notify(const std::string& text, bool serious = false);
// A Notify whose box says boxText (the player's language) while stderr, where no box shows it,
// gets line (the English form).
void NotifyWithLine(const std::string& boxText, const std::string& line, bool serious = false);
bool Confirm(const std::string& text, bool serious = false);
// Ends the process with the status given (0: the game ended normally).
[[noreturn]] void End(int status = 0);
[[noreturn]] void RuntimeError(const std::string& text);
// The end of RuntimeError (status 255) where the caller has said on stderr what failed: the text is
// not written (a test that intercepts the end still reads it).
[[noreturn]] void EndAfterError(const std::string& text);
// A stop that must be seen: the text on stderr in every case, then the notice in a box where one
// can be shown (ended by a quit request as a Notify box is), then the process ends with status 255
// (as RuntimeError).
[[noreturn]] void FatalNotice(const std::string& text);
// The same stop where the box says boxText (the player's language) and stderr gets line (the
// English form), in NotifyWithLine's order.
[[noreturn]] void FatalNotice(const std::string& boxText, const std::string& line);
void Print(const std::string& text);
// A failure the player must hear of: one line "<AppTitle>: text" on stderr, in every case. The text
// is written as it stands (UTF-8, as the system's paths and error texts are).
void ErrorLine(const std::string& text);
// The system's own words for an error number (as strerror gives them).
std::string SystemErrorText(int code);
// A debug line: kept in memory and echoed to stderr only while the environment variable
// TESSAROON_DEBUG is 1; the kept text is capped at its newest kDebugKeepLimit bytes.
void DebugLog(const std::string& text);
constexpr size_t kDebugKeepLimit = 1 << 20;
std::string EnvText(const std::string& name);

// What the game saves when its display is lost for good (the X server ended, its connection
// broke): the layer then writes one stderr line saying why the game ends, runs this (no box shows
// from then on), and ends the process with status 1. Without it nothing is saved.
void SetDisplayLostSave(std::function<void()> save);
void GCCollect();

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, so that no file opened
// later takes one and receives the program's output (a launcher may start it with them closed).
// main calls it first of all.
void OpenClosedStandardStreams();

// Called once by main before anything else: makes AppDir the working folder, installs signal
// handlers that turn SIGINT, SIGTERM and SIGHUP into a quit request, ignores SIGPIPE (a write to a
// closed output fails instead), and from then on shows boxes in a process of their own (this
// program, started again with the box's request handed down in an inherited descriptor that its
// environment names, never on the command line; InitPlatform serves it and ends), so that a quit
// request can end them. The arguments are the game's alone: none is read here.
void InitPlatform(int argc, char** argv);

}  // namespace platform
