// The character reader of text entry: hands over typed characters one a call and composes accented
// Latin-1 vowels from a dead key (acute, tilde, circumflex) and the vowel typed after it.
#pragma once
#include <cstdint>
#include <string>

// The pending dead key: 0 none, 180 acute, 126 tilde, 94 circumflex. Lives for the whole run.
extern int32_t read_again;

// The next character code for text entry, or 0 when there is nothing to hand over.
int GetChar_Linux();

// Returns text unchanged.
std::string fixLinuxString(const std::string& text);

// The characters the name box takes: digits, plain letters, the space, and the accented vowels and
// cedillas its dead keys compose (Latin-1 codes).
bool NameBoxAdmits(int code);
// A profile name read from the player file as the screens show it: only characters the name box
// takes, or that the login name holds (a new profile is named after it), the others dropped; blanks
// trimmed at both ends.
std::string ProfileNameText(const std::string& stored, const std::string& loginName);
