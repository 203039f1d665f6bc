// Position-dependent character shift of the archive password.
#include "shell/decrypt.h"

namespace {

// The shift cycle: start offset, step and floor (offsets 29, 24, 19, 14, 9, 4, then again 29).
constexpr int kStart = 29;
constexpr int kStep = 5;
constexpr int kFloor = 3;

std::string Shift(const std::string& text, int sign) {
  std::string out;
  out.reserve(text.size());
  int k = kStart;
  for (char c : text) {
    // Characters are 8-bit codes; the shifted code keeps its low 8 bits.
    out += static_cast<char>((static_cast<unsigned char>(c) + sign * k) & 0xFF);
    k -= kStep;
    if (k < kFloor) k = kStart;
  }
  return out;
}

}  // namespace

std::string Decrypt(const std::string& text) { return Shift(text, +1); }
std::string Encrypt(const std::string& text) { return Shift(text, -1); }
