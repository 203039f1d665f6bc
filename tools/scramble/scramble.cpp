// Build-time host tool: reads the archive password from a file and writes a C++ header holding only
// its scrambled form (the game rebuilds the password with Decrypt). Usage: scramble <in> <out.h>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include "shell/decrypt.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: scramble <password file> <header>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::string password((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!password.empty() && (password.back() == '\n' || password.back() == '\r')) password.pop_back();
  if (Decrypt(Encrypt(password)) != password) return 1;
  const std::string scrambled = Encrypt(password);
  std::string text = "// Generated at build time: the scrambled archive password (see shell/decrypt.h).\n"
                     "#pragma once\n"
                     "inline constexpr char kScrambledArchiveKey[] = \"";
  char buf[8];
  for (unsigned char c : scrambled) {
    std::snprintf(buf, sizeof buf, "\\x%02x", c);
    text += buf;
    text += "\"\"";   // ends the escape so the next character is never read as a hex digit
  }
  text += "\";\n";
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << text;
  return out.good() ? 0 : 1;
}
