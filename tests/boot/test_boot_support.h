// Small helpers shared by the start-up tests: reading and writing files, the texts of the boxes shown.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <gtest/gtest.h>
#include "platform/testhooks.h"
#include "tests/harness/harness.h"

namespace boottest {

namespace fs = std::filesystem;

inline void WriteText(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<std::string> NotifyTexts() {
  std::vector<std::string> out;
  for (const auto& n : platform::test::NotifyLog()) out.push_back(n.text);
  return out;
}

}  // namespace boottest
