// Traditional zip encryption (the 12-byte header scheme): the key schedule shared by the archive
// reader and the archive writer.
#pragma once
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

struct ZipCrypto {
  uint32_t k0 = 0x12345678u, k1 = 0x23456789u, k2 = 0x34567890u;
  const z_crc_t* table = get_crc_table();

  // Each character of the password is one byte (its low 8 bits).
  explicit ZipCrypto(const std::string& password) {
    for (char ch : password) update(static_cast<uint8_t>(ch));
  }
  void update(uint8_t plain) {
    k0 = crcByte(k0, plain);
    k1 = (k1 + (k0 & 0xff)) * 134775813u + 1;
    k2 = crcByte(k2, static_cast<uint8_t>(k1 >> 24));
  }
  uint8_t streamByte() const {
    uint32_t t = (k2 | 2) & 0xffff;
    return static_cast<uint8_t>((t * (t ^ 1)) >> 8);
  }
  uint8_t encode(uint8_t plain) {
    uint8_t c = static_cast<uint8_t>(plain ^ streamByte());
    update(plain);
    return c;
  }
  uint8_t decode(uint8_t cipher) {
    uint8_t p = static_cast<uint8_t>(cipher ^ streamByte());
    update(p);
    return p;
  }
  // Decrypts n bytes in place; the keys live in locals so byte stores cannot alias them.
  void decodeBlock(uint8_t* p, size_t n) {
    uint32_t a = k0, b = k1, c = k2;
    const z_crc_t* t = table;
    for (size_t i = 0; i < n; ++i) {
      uint32_t s = (c | 2) & 0xffff;
      uint8_t plain = static_cast<uint8_t>(p[i] ^ static_cast<uint8_t>((s * (s ^ 1)) >> 8));
      p[i] = plain;
      a = t[(a ^ plain) & 0xff] ^ (a >> 8);
      b = (b + (a & 0xff)) * 134775813u + 1;
      c = t[(c ^ (b >> 24)) & 0xff] ^ (c >> 8);
    }
    k0 = a, k1 = b, k2 = c;
  }

 private:
  uint32_t crcByte(uint32_t c, uint8_t b) const { return table[(c ^ b) & 0xff] ^ (c >> 8); }
};

}  // namespace platform
