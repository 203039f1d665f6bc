// The data generator's registry: each source file of tools/mkdata registers the generators for its
// folder or screen; main runs them all (in name order, so output is deterministic) and packs the
// members into the encrypted archive.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace mkdata {

// Everything a generator needs and produces.
struct Context {
  std::string sourceDir;     // repository root (data/ sources live below it)
  std::string buildDir;      // scratch folder for intermediate files
  // Members of the archive, by exact name ("lang.def", "data/gui/logo.png", ...).
  std::map<std::string, std::vector<uint8_t>> members;
  // Files to emit outside the archive (e.g. the embedded fonts), by path relative to buildDir.
  std::map<std::string, std::vector<uint8_t>> extraFiles;
  void add(const std::string& name, std::vector<uint8_t> bytes) { members[name] = std::move(bytes); }
  bool has(const std::string& name) const { return members.count(name) != 0; }
  const std::vector<uint8_t>& get(const std::string& name) const { return members.at(name); }
};

// A failed generator throws mkdata::Error with a message naming the file (and cell) at fault;
// the build then fails with that message.
struct Error : std::runtime_error { using std::runtime_error::runtime_error; };

using GeneratorFn = std::function<void(Context&)>;
// Registration order does not matter: generators run sorted by `order` then name, so a generator
// that needs another's members (the tile-set dialog needs the tile sheets) gives a larger order.
struct Registration {
  Registration(const std::string& name, int order, GeneratorFn fn);
};
struct Entry { std::string name; int order; GeneratorFn fn; };
std::vector<Entry>& registry();

}  // namespace mkdata

#define MKDATA_GENERATOR(ident, order) \
  static void ident(mkdata::Context&); \
  static mkdata::Registration ident##_registration(#ident, order, ident); \
  static void ident(mkdata::Context& ctx)
