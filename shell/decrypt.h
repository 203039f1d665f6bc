// The archive password is kept in the program only in a scrambled form; Decrypt turns it back.
// Each character is shifted by an offset that depends only on its position (a short repeating
// cycle); Encrypt shifts the other way, so Decrypt(Encrypt(t)) == t for every text t.
// Kept free of the platform layer: the build's host tool tools/scramble compiles it too.
#pragma once
#include <string>

std::string Decrypt(const std::string& text);
std::string Encrypt(const std::string& text);

// The archive password rebuilt from the scrambled form stored in the program.
std::string ArchivePassword();
