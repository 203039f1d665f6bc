// Zip archive writer. Members are deflated here and, under a password, encrypted here with
// traditional zip encryption, then handed to minizip as raw data: the 12-byte encryption header
// comes from a generator seeded by the member itself, so the same input always gives the same
// archive bytes (minizip's own header would draw from the wall clock).
#include "tools/mkzip/zipwriter.h"

#include "platform/zipcrypto.h"

#include <minizip/zip.h>
#include <zlib.h>

#include <cstring>

namespace tools {
namespace {

using platform::ZipCrypto;

bool Deflate(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
  z_stream z{};
  if (deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  out.resize(deflateBound(&z, static_cast<uLong>(in.size())) + 16);
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return rc == Z_STREAM_END;
}

}  // namespace

ZipWriter::~ZipWriter() { close(); }

bool ZipWriter::open(const std::string& path) {
  close();
  zf_ = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  return zf_ != nullptr;
}

bool ZipWriter::add(const std::string& name, const std::vector<uint8_t>& bytes,
                    const std::string& password, bool deflate) {
  if (!zf_ || name.empty()) return false;
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, bytes.data(), static_cast<uInt>(bytes.size()));

  std::vector<uint8_t> data;
  if (deflate) {
    if (!Deflate(bytes, data)) return false;
  } else {
    data = bytes;
  }
  if (!password.empty()) {
    ZipCrypto keys(password);
    // Header: ten filler bytes, then the two high bytes of the CRC (the last one is the check byte).
    uint32_t seed = static_cast<uint32_t>(crc) ^ 0x9E3779B9u;
    for (char ch : name) seed = seed * 31u + static_cast<uint8_t>(ch);
    std::vector<uint8_t> enc;
    enc.reserve(data.size() + 12);
    for (int i = 0; i < 10; ++i) {
      seed = seed * 1103515245u + 12345u;
      enc.push_back(keys.encode(static_cast<uint8_t>(seed >> 16)));
    }
    enc.push_back(keys.encode(static_cast<uint8_t>(crc >> 16)));
    enc.push_back(keys.encode(static_cast<uint8_t>(crc >> 24)));
    for (uint8_t b : data) enc.push_back(keys.encode(b));
    data.swap(enc);
  }

  zip_fileinfo info;
  std::memset(&info, 0, sizeof info);
  info.tmz_date.tm_year = 2024;  // fixed time stamp: 2024-01-01 00:00:00
  info.tmz_date.tm_mon = 0;
  info.tmz_date.tm_mday = 1;
  int method = deflate ? Z_DEFLATED : 0;
  uLong flagBase = password.empty() ? 0 : 1;  // bit 0: encrypted
  if (zipOpenNewFileInZip4_64(zf_, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method, 9,
                              /*raw=*/1, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0,
                              /*versionMadeBy=*/0, flagBase, /*zip64=*/0) != ZIP_OK)
    return false;
  bool ok = data.empty() ||
            zipWriteInFileInZip(zf_, data.data(), static_cast<unsigned>(data.size())) == ZIP_OK;
  if (zipCloseFileInZipRaw64(zf_, bytes.size(), crc) != ZIP_OK) ok = false;
  return ok;
}

bool ZipWriter::add(const std::string& name, const std::string& bytes, const std::string& password,
                    bool deflate) {
  return add(name, std::vector<uint8_t>(bytes.begin(), bytes.end()), password, deflate);
}

bool ZipWriter::close() {
  if (!zf_) return true;
  bool ok = zipClose(zf_, nullptr) == ZIP_OK;
  zf_ = nullptr;
  return ok;
}

}  // namespace tools
