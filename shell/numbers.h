// Small number forms the game's records and bonuses share: the 32-bit product the bonus terms use,
// the little-endian 32-bit integers of the saved files, and the two-digit figures of clocks and
// dates.
#pragma once
#include <cstdint>
#include <string>

// Product of two 32-bit values as a 32-bit int (wrapping as 32-bit products do).
inline int32_t Product32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(a) * b));
}

// Appends v as four bytes, lowest first.
inline void PutLE32(std::string& out, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  out += static_cast<char>(u & 255);
  out += static_cast<char>((u >> 8) & 255);
  out += static_cast<char>((u >> 16) & 255);
  out += static_cast<char>((u >> 24) & 255);
}

// The four bytes of s at pos (which must all be there), lowest first, as an int.
inline int32_t GetLE32(const std::string& s, size_t pos) {
  const auto b = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(s[pos + k])); };
  return static_cast<int32_t>(b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24));
}

// A figure under 10 with a leading "0" ("07"); any other as it is. The clock and date fields of
// the best times, the candle's time and the put-aside files' names. Built by appending: a "0"
// inserted in front of the figure's string trips a false -Wrestrict of GCC's optimiser.
inline std::string TwoDigits(int64_t v) {
  std::string text = v < 10 ? "0" : "";
  text += std::to_string(v);
  return text;
}
