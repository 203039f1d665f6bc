// Fixtures of the harness: temporary folders, PNG bytes and small zip archives.
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tests/harness/harness.h"
#include "tools/mkzip/zipwriter.h"

namespace harness {

// Makes and removes scratch folders, encodes RGBA pixels as PNG and packs named members into a zip
// archive. MakeTempDir answers a failure with an empty string, which RemoveTree ignores, so a
// cleanup needs no check of its own. WritePNG encodes before it opens the file, so pixels refused
// for their size leave an existing file untouched.
std::string MakeTempDir(const std::string& prefix) {
  const char* base = std::getenv("TMPDIR");
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
  // mkdtemp writes the final name over the six X's, so it needs a writable copy that ends in a
  // null.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) return "";
  return buf.data();
}

void RemoveTree(const std::string& path) {
  if (path.empty() || path == "/") return;
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

std::vector<uint8_t> EncodePNG(int w, int h, const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> out;
  if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * h * 4) return out;
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(w);
  img.height = static_cast<png_uint_32>(h);
  img.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // Without a buffer the call only reports in size how many bytes the image needs.
  if (!png_image_write_to_memory(&img, nullptr, &size, 0, rgba.data(), 0, nullptr)) return out;
  out.resize(size);
  if (!png_image_write_to_memory(&img, out.data(), &size, 0, rgba.data(), 0, nullptr)) out.clear();
  out.resize(size);
  return out;
}

bool WritePNG(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> bytes = EncodePNG(w, h, rgba);
  if (bytes.empty()) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose is evaluated first so that the file is closed even after a short write; its result
  // counts because buffered bytes may fail only then.
  return std::fclose(f) == 0 && ok;
}

bool BuildArchive(const std::string& path, const std::vector<std::pair<std::string, std::string>>& members,
                  const std::string& password) {
  tools::ZipWriter zip;
  if (!zip.open(path)) return false;
  for (auto& [name, bytes] : members)
    if (!zip.add(name, bytes, password)) return false;
  return zip.close();
}

}  // namespace harness
