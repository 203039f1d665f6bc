// mkzip out.zip password file=member ...  Packs files into a zip archive, each member encrypted
// under the password (an empty password stores them unencrypted).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/mkzip/zipwriter.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: mkzip out.zip password file=member ...\n");
    return 2;
  }
  tools::ZipWriter zip;
  if (!zip.open(argv[1])) {
    std::fprintf(stderr, "mkzip: cannot create %s\n", argv[1]);
    return 1;
  }
  std::string password = argv[2];
  for (int i = 3; i < argc; ++i) {
    std::string arg = argv[i];
    size_t eq = arg.find('=');
    std::string file = eq == std::string::npos ? arg : arg.substr(0, eq);
    std::string member = eq == std::string::npos ? arg : arg.substr(eq + 1);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "mkzip: cannot read %s\n", file.c_str());
      return 1;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!zip.add(member, bytes, password)) {
      std::fprintf(stderr, "mkzip: cannot add %s\n", member.c_str());
      return 1;
    }
  }
  if (!zip.close()) {
    std::fprintf(stderr, "mkzip: cannot finish %s\n", argv[1]);
    return 1;
  }
  return 0;
}
