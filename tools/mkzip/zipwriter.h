// Writes zip archives whose members are encrypted with traditional zip encryption (minizip's zip
// side). Used by the data generator and by tests that build small archives as fixtures.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

class ZipWriter {
 public:
  ZipWriter() = default;
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  bool open(const std::string& path);
  // Adds one member; an empty password stores it unencrypted. Fixed time stamps keep output
  // deterministic.
  bool add(const std::string& name, const std::vector<uint8_t>& bytes, const std::string& password,
           bool deflate = true);
  bool add(const std::string& name, const std::string& bytes, const std::string& password,
           bool deflate = true);
  bool close();

 private:
  void* zf_ = nullptr;
};

}  // namespace tools
