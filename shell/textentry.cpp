// Text-entry character reader with dead-key composition.
#include "shell/textentry.h"

#include "platform/input.h"
#include "platform/strings.h"

int32_t read_again = 0;

namespace {

// The accented letters and the space that a name may hold besides digits and plain letters.
constexpr int kNameExtra[] = {32,  225, 233, 237, 243, 250, 227, 245, 226, 234, 238, 244, 251, 193,
                              201, 205, 211, 218, 195, 213, 194, 202, 206, 212, 219, 231, 199};

// The letter composed from a dead key and a typed character, or 0 when the pair composes nothing.
int compose(int deadKey, int ch) {
  // A pair not listed gives 0, which makes the caller hand over the plain character: tilde then
  // 'n' yields 'n'.
  switch (deadKey) {
    case 180:
      switch (ch) {
        case 'a': return 225; case 'A': return 193;
        case 'e': return 233; case 'E': return 201;
        case 'i': return 237; case 'I': return 205;
        case 'o': return 243; case 'O': return 211;
        case 'u': return 250; case 'U': return 218;
        default: return 0;
      }
    case 126:
      switch (ch) {
        case 'a': return 227; case 'o': return 245;
        case 'A': return 195; case 'O': return 213;
        default: return 0;
      }
    case 94:
      switch (ch) {
        case 'a': return 226; case 'e': return 234; case 'i': return 238;
        case 'o': return 244; case 'u': return 251;
        case 'A': return 194; case 'E': return 202; case 'I': return 206;
        case 'O': return 212; case 'U': return 219;
        default: return 0;
      }
    default:
      return 0;
  }
}

}  // namespace

// A dead key is stored in read_again and reported as 0; the next character completes it. So 180
// then 'a' gives 0, then 225. Where nothing composes, the dead key is dropped and the second
// character returned: 126 typed twice gives one 126.
int GetChar_Linux() {
  int ch = platform::GetChar();
  if (read_again == 0) {
    if (ch == 0) return 0;
    if (ch < 0) {
      // Codes above 127 can arrive as negative signed bytes; adding 256 restores the Latin-1 code,
      // as -76 becomes 180.
      ch += 256;
      if (ch == 180) {
        read_again = 180;
        return 0;
      }
      return ch;
    }
    if (ch == 126 || ch == 94) {
      read_again = ch;
      return 0;
    }
    return ch;
  }
  // No input leaves the dead key pending, so the vowel may come any number of calls later.
  if (ch == 0) return 0;
  const int composed = compose(read_again, ch);
  read_again = 0;
  return composed != 0 ? composed : ch;
}

std::string fixLinuxString(const std::string& text) { return text; }

bool NameBoxAdmits(int code) {
  if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z')) return true;
  for (int e : kNameExtra)
    if (code == e) return true;
  return false;
}

std::string ProfileNameText(const std::string& stored, const std::string& loginName) {
  std::string name;
  // The cast keeps accented letters: as a signed char, 225 would be -31 and match no admitted
  // code.
  for (char c : stored)
    if (NameBoxAdmits(static_cast<unsigned char>(c)) || loginName.find(c) != std::string::npos) name += c;
  // Trimming comes last because dropping characters can expose blanks: "# Ann" becomes " Ann" when
  // the login name holds no '#', then "Ann". The result may be empty.
  return platform::Trim(name);
}
