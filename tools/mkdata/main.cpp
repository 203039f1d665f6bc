// mkdata: runs every registered generator and packs their members into the encrypted data archive,
// or renders the review contact sheets.
//   mkdata --source <repo> --work <dir> --password-file <file> --out <game.dat>
//   mkdata --source <repo> --work <dir> --contact <dir>
//   mkdata --source <repo> --work <dir> --check [--only name,name]   (run generators, write nothing)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/mkdata/contact_sheet.h"
#include "tools/mkdata/generator.h"
#include "tools/mkzip/zipwriter.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw mkdata::Error(path + ": cannot read");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw mkdata::Error(path.string() + ": cannot write");
}

// Members that are already compressed are stored as they are.
bool worthDeflating(const std::string& name) {
  auto ends = [&](const char* ext) {
    std::string e = ext;
    return name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
  };
  return !(ends(".png") || ends(".jpg") || ends(".ogg"));
}

// The zip library seeds its encryption-header random bytes from the clock on first use. Using it
// once on a scratch archive and then seeding the C generator ourselves keeps the archive's bytes
// the same on every build.
void makeEncryptionDeterministic(const fs::path& work) {
  fs::path scratch = work / "seed.zip";
  tools::ZipWriter z;
  if (z.open(scratch.string())) {
    z.add("x", std::string("x"), "x");
    z.close();
  }
  fs::remove(scratch);
  std::srand(0x7E55A);
}

void writeArchive(const mkdata::Context& ctx, const std::string& password, const std::string& out) {
  makeEncryptionDeterministic(ctx.buildDir);
  fs::path tmp = out + ".tmp";
  fs::create_directories(fs::path(out).parent_path());
  tools::ZipWriter z;
  if (!z.open(tmp.string())) throw mkdata::Error(out + ": cannot create the archive");
  for (auto& [name, bytes] : ctx.members)
    if (!z.add(name, bytes, password, worthDeflating(name)))
      throw mkdata::Error(out + ": cannot add member " + name);
  if (!z.close()) throw mkdata::Error(out + ": cannot finish the archive");
  fs::rename(tmp, out);
}

}  // namespace

int main(int argc, char** argv) {
  std::string source, work, passwordFile, out, contact, only;
  bool check = false;
  for (int i = 1; i < argc; i += 2) {
    std::string k = argv[i];
    if (k == "--check") {
      check = true;
      --i;
      continue;
    }
    if (i + 1 >= argc) {
      std::cerr << "mkdata: option " << k << " needs a value\n";
      return 2;
    }
    std::string v = argv[i + 1];
    if (k == "--source") source = v;
    else if (k == "--only") only = "," + v + ",";
    else if (k == "--work") work = v;
    else if (k == "--password-file") passwordFile = v;
    else if (k == "--out") out = v;
    else if (k == "--contact") contact = v;
    else {
      std::cerr << "mkdata: unknown option " << k << "\n";
      return 2;
    }
  }
  if (source.empty() || work.empty() || (out.empty() && contact.empty() && !check)) {
    std::cerr << "usage: mkdata --source DIR --work DIR (--password-file FILE --out FILE | --contact DIR | --check)"
                 " [--only NAME,...]\n";
    return 2;
  }
  try {
    auto t0 = std::chrono::steady_clock::now();
    mkdata::Context ctx;
    ctx.sourceDir = source;
    ctx.buildDir = work;
    fs::create_directories(work);

    auto entries = mkdata::registry();
    std::sort(entries.begin(), entries.end(), [](const mkdata::Entry& a, const mkdata::Entry& b) {
      return a.order != b.order ? a.order < b.order : a.name < b.name;
    });
    for (auto& e : entries) {
      if (!only.empty() && only.find("," + e.name + ",") == std::string::npos) continue;
      auto s = std::chrono::steady_clock::now();
      try {
        e.fn(ctx);
      } catch (const mkdata::Error& err) {
        std::cerr << "mkdata: " << e.name << ": " << err.what() << "\n";
        return 1;
      }
      auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - s).count();
      std::cout << "mkdata: " << e.name << " (" << ms << " ms)\n";
    }
    for (auto& [rel, bytes] : ctx.extraFiles) writeFile(fs::path(work) / rel, bytes);

    if (check) {
      // Nothing to write: the generators' own checks were the point.
    } else if (!contact.empty()) {
      mkdata::writeContactSheets(ctx, contact);
    } else {
      std::string password;
      if (!passwordFile.empty()) password = readFile(passwordFile);
      while (!password.empty() && (password.back() == '\n' || password.back() == '\r')) password.pop_back();
      writeArchive(ctx, password, out);
      size_t total = 0;
      for (auto& [n, b] : ctx.members) total += b.size();
      std::cout << "mkdata: " << ctx.members.size() << " members, " << total / 1024 << " KiB before packing\n";
    }
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    std::cout << "mkdata: done in " << ms << " ms\n";
  } catch (const std::exception& err) {
    std::cerr << "mkdata: " << err.what() << "\n";
    if (!out.empty()) fs::remove(out + ".tmp");
    return 1;
  }
  return 0;
}
