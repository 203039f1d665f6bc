// The archive password's scrambling: round trips, the repeating shift cycle, and the stored form.
#include <gtest/gtest.h>
#include "shell/decrypt.h"
#if __has_include("archive_password_for_tests.h")
#include "archive_password_for_tests.h"
#endif
#include "test_boot_support.h"

namespace {

TEST(DecryptTest, RoundTrips) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  for (const std::string& t : {std::string(), std::string("a"), std::string("pass word!"), std::string(200, 'z'), all}) {
    EXPECT_EQ(Decrypt(Encrypt(t)), t);
    EXPECT_EQ(Encrypt(Decrypt(t)), t);
    EXPECT_EQ(Encrypt(t).size(), t.size());
  }
  EXPECT_EQ(Decrypt(""), "");
}

TEST(DecryptTest, OffsetDependsOnlyOnPositionAndRepeats) {
  const std::string zeros(40, '\0');
  const std::string shifted = Decrypt(zeros);
  // The offsets fall and start again: the text repeats with the cycle's period and no sooner.
  size_t period = 1;
  while (period < shifted.size() && shifted.compare(period, std::string::npos, shifted, 0, shifted.size() - period) != 0)
    ++period;
  ASSERT_GT(period, 1u);
  ASSERT_LT(period, 20u);
  EXPECT_NE(shifted[0], '\0');
  // The same position shifts the same way whatever the characters.
  EXPECT_EQ(static_cast<unsigned char>(Decrypt("A")[0]) - 'A', static_cast<unsigned char>(shifted[0]));
}

TEST(DecryptTest, StoredFormOpensWithTheBuildPassword) {
  const std::string password = ArchivePassword();
#ifdef TESSAROON_TEST_ARCHIVE_PASSWORD
  EXPECT_EQ(password, TESSAROON_TEST_ARCHIVE_PASSWORD);
#endif
  ASSERT_FALSE(password.empty());
  // The generated header holds the scrambled form only, never the clear text.
  const std::string header = boottest::ReadText(std::string(TEST_BUILD_DIR) + "/generated/archive_key.h");
  ASSERT_FALSE(header.empty());
  EXPECT_EQ(header.find(password), std::string::npos);
  EXPECT_EQ(header.find(password.substr(0, 8)), std::string::npos);
}

}  // namespace
