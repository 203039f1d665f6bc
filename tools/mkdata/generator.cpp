// The registry of generators: each source file adds its own at static-initialisation time.
#include "tools/mkdata/generator.h"

namespace mkdata {

std::vector<Entry>& registry() {
  static std::vector<Entry> entries;
  return entries;
}

Registration::Registration(const std::string& name, int order, GeneratorFn fn) {
  registry().push_back(Entry{name, order, std::move(fn)});
}

}  // namespace mkdata
