// Generator of the message table "lang.def" (top level of the archive) from data/lang.
#include "tools/mkdata/lang_table.h"

MKDATA_GENERATOR(lang_def, 0) {
  const std::string table = mkdata::lang::BuildLangDefFromSources(ctx.sourceDir);
  ctx.add("lang.def", std::vector<uint8_t>(table.begin(), table.end()));
}
