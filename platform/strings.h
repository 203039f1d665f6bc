// String helpers over 8-bit text (each char one Latin-1 code 0..255); positions 1-based.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

std::string Lower(const std::string& s);
std::string Upper(const std::string& s);
int Instr(const std::string& s, const std::string& sub, int start = 1);
std::string Left(const std::string& s, int n);
std::string Right(const std::string& s, int n);
std::string Mid(const std::string& s, int start, int n = -1);
std::string Trim(const std::string& s);
std::string DropFirst(const std::string& s, int n);
std::string ReplaceAll(const std::string& s, const std::string& from, const std::string& to);
std::vector<std::string> Split(const std::string& s, const std::string& sep);
int32_t ParseInt(const std::string& s);
double ParseFloat(const std::string& s);
std::string IntText(int64_t v);
std::string FloatText9g(float v);
std::string Chr(int code);
int Asc(const std::string& s);           // first character's code, -1 for ""
// Latin-1 <-> UTF-8 (for paths, standard output and typed characters).
std::string Latin1ToUtf8(const std::string& s);
std::string Utf8ToLatin1(const std::string& s, char replacement = '?');
// A text from outside (an argument, an environment value, UTF-8 or any bytes) as it may be written to
// a terminal: every byte a terminal could take as a control (C0, DEL, the C1 controls, a byte that
// is no part of well-formed UTF-8) written as \xHH; the rest as it stands.
std::string PrintableText(const std::string& s);
// Code-unit comparison: true when a sorts before b.
bool TextLess(const std::string& a, const std::string& b);

}  // namespace platform
