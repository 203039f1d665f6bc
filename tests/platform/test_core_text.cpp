// String helpers, the random generator, math in degrees and the walk-safe list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/list.h"
#include "platform/mathx.h"
#include "platform/random.h"
#include "platform/strings.h"

using namespace platform;

namespace {

// Positions count from 1, and 0 means not found. A start of 3 in "abcabc" skips the match at 2 and
// gives 5.
TEST(Strings, PositionsAndLimits) {
  EXPECT_EQ(Instr("en pt de", "pt"), 4);
  EXPECT_EQ(Instr("en pt de", ""), 1);      // an empty sub is found where the search starts
  EXPECT_EQ(Instr("en pt de", "", 5), 5);
  EXPECT_EQ(Instr("abcabc", "bc", 3), 5);
  EXPECT_EQ(Instr("abc", "x"), 0);
  EXPECT_EQ(Instr("abc", "c", 9), 0);
  EXPECT_EQ(Left("level", 0), "");
  EXPECT_EQ(Left("level", -3), "");
  EXPECT_EQ(Left("level", 3), "lev");
  EXPECT_EQ(Left("level", 99), "level");
  EXPECT_EQ(Right("01.lay", 4), ".lay");
  EXPECT_EQ(Right("01.lay", 0), "");
  EXPECT_EQ(Right("01.lay", 99), "01.lay");
  EXPECT_EQ(Mid("abcdef", 2, 3), "bcd");
  EXPECT_EQ(Mid("abcdef", 5), "ef");
  // Position 0 lies before the text but still uses up one of the two characters asked for, so only
  // "a" is left.
  EXPECT_EQ(Mid("abcdef", 0, 2), "a");
  EXPECT_EQ(Mid("abcdef", 9, 2), "");
  EXPECT_EQ(DropFirst("pt-BRtext", 5), "text");
  EXPECT_EQ(DropFirst("abc", 5), "");
  // The length 10 is passed because the literal starts with a NUL, which would otherwise end it at
  // once. Trimming stops at byte 160, so the space in front of that byte stays.
  EXPECT_EQ(Trim(std::string("\0\t hi \xA0 \r\n", 10)), "hi \xA0");  // 160 is no blank
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(Lower("ABC\xC9z"), "abc\xC9z");                          // ASCII only
  EXPECT_EQ(Upper("abc\xE9"), "ABC\xE9");
  EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");                     // left to right, no overlap
  EXPECT_EQ(ReplaceAll("x", "", "y"), "x");
  EXPECT_EQ(Split("a,,b,", ","), (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_EQ(Split("abc", ","), (std::vector<std::string>{"abc"}));
  EXPECT_EQ(Split("", ","), (std::vector<std::string>{""}));
  EXPECT_EQ(Chr(233), "\xE9");
  EXPECT_EQ(Asc("\xE9x"), 233);
  EXPECT_EQ(Asc(""), -1);
}

TEST(Strings, Numbers) {
  // A sign may stand before the "$" or "%" prefix, and reading stops at the first character that
  // is no digit of the base: "%102" takes "10", which is 2. 4294967295 wraps modulo 2^32 to -1.
  struct Case {
    const char* text;
    int32_t value;
  } ints[] = {
      {"42", 42}, {"  -17xyz", -17}, {"+8", 8}, {"$ff", 255}, {"-$10", -16}, {"%1011", 11},
      {"%102", 2}, {"$", 0}, {"abc", 0}, {"", 0}, {"\t\n 7", 7}, {"4294967295", -1}, {"12.9", 12},
  };
  for (auto& c : ints) EXPECT_EQ(ParseInt(c.text), c.value) << c.text;

  EXPECT_DOUBLE_EQ(ParseFloat(" 1.5e2x"), 150.0);
  EXPECT_DOUBLE_EQ(ParseFloat("-.25"), -0.25);
  EXPECT_DOUBLE_EQ(ParseFloat("3e"), 3.0);   // an exponent without digits is not taken
  EXPECT_DOUBLE_EQ(ParseFloat("7."), 7.0);
  EXPECT_DOUBLE_EQ(ParseFloat("x1"), 0.0);
  EXPECT_DOUBLE_EQ(ParseFloat("-"), 0.0);
  // Compared exactly, since EXPECT_DOUBLE_EQ allows a few units in the last place and would accept
  // the largest finite double as infinity.
  EXPECT_EQ(ParseFloat("1e999"), HUGE_VAL);
  EXPECT_EQ(ParseFloat("-1e999"), -HUGE_VAL);
  EXPECT_EQ(ParseFloat("1e-999"), 0.0);

  EXPECT_EQ(IntText(-905), "-905");
  EXPECT_EQ(IntText(int64_t{1} << 33), "8589934592");
  // Nine significant digits show the float nearest to 0.8, and trailing zeros are kept.
  EXPECT_EQ(FloatText9g(0.8f), "0.800000012");
  EXPECT_EQ(FloatText9g(1.0f), "1.00000000");
  EXPECT_EQ(FloatText9g(0.0f), "0.00000000");
}

TEST(Strings, EncodingAndOrder) {
  EXPECT_EQ(Latin1ToUtf8("J\xFCrgen"), "J\xC3\xBCrgen");
  EXPECT_EQ(Utf8ToLatin1("J\xC3\xBCrgen"), "J\xFCrgen");
  // The three bytes of one character become a single "?", not three.
  EXPECT_EQ(Utf8ToLatin1("\xE2\x82\xAC!"), "?!");           // beyond Latin-1
  EXPECT_EQ(Utf8ToLatin1("a\xC3", '_'), "a_");               // cut sequence
  std::string all;
  // The string starts with byte 0, so both conversions must go by length and not stop at a NUL.
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  EXPECT_EQ(Utf8ToLatin1(Latin1ToUtf8(all)), all);

  std::vector<std::string> names = {"a.lay", "A.lay", "2.lay", "10.lay", "\xE9.lay", "1"};
  std::sort(names.begin(), names.end(), TextLess);
  // Bytes compare as unsigned: 0xE9 sorts after "a", where a signed char would put it first.
  // Digits are plain characters, so "10.lay" comes before "2.lay".
  EXPECT_EQ(names, (std::vector<std::string>{"1", "10.lay", "2.lay", "A.lay", "a.lay", "\xE9.lay"}));
  // std::sort needs a strict order, in which no text is less than itself.
  EXPECT_FALSE(TextLess("abc", "abc"));
}

TEST(Random, BoundsAndOrder) {
  SeedRnd(7);
  // These show that both end values are really drawn, which the range checks alone would not.
  bool low = false, high = false;
  for (int i = 0; i < 2000; ++i) {
    int32_t v = Rand(3, 1);  // a > b draws from b .. a
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 3);
    low |= v == 1;
    high |= v == 3;
  }
  EXPECT_TRUE(low && high);
  uint64_t before = RandomDraws();
  EXPECT_EQ(Rand(5, 5), 5);
  EXPECT_EQ(RandomDraws(), before + 1);  // one draw whatever the values
  // This range holds 2^32 values, one more than a uint32_t can count. Every int32_t is a valid
  // result, so there is nothing to compare.
  int32_t extreme = Rand(INT32_MIN, INT32_MAX);
  (void)extreme;
  for (int i = 0; i < 1000; ++i) {
    double d = Rnd(2.0, -1.0);  // from the smaller bound, the larger excluded
    ASSERT_GE(d, -1.0);
    ASSERT_LT(d, 2.0);
    double u = Rnd();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
  }
  EXPECT_EQ(Rnd(4.5, 4.5), 4.5);
}

TEST(Random, SeedRestartsTheSequence) {
  // Integer and floating draws alternate, so the comparison covers the two kinds drawing in turn
  // after one seed.
  auto draw = [] {
    std::vector<double> v;
    for (int i = 0; i < 20; ++i) v.push_back(i % 2 ? Rand(0, 143) : Rnd(0, 360));
    return v;
  };
  SeedRnd(123456);
  auto a = draw();
  // Drawing under another seed in between shows that reseeding leaves nothing over from earlier
  // draws.
  SeedRnd(999);
  auto b = draw();
  SeedRnd(123456);
  EXPECT_EQ(RndSeed(), 123456);
  EXPECT_EQ(draw(), a);
  EXPECT_NE(a, b);
}

TEST(Math, Degrees) {
  EXPECT_NEAR(Sin(90), 1.0, 1e-12);
  EXPECT_NEAR(Cos(180), -1.0, 1e-12);
  EXPECT_NEAR(Tan(45), 1.0, 1e-12);
  // The arguments are y, then x, and the signs of both choose the quadrant.
  EXPECT_NEAR(ATan2(1, -1), 135.0, 1e-9);
  EXPECT_NEAR(ATan2(-1, -1), -135.0, 1e-9);
  EXPECT_NEAR(ACos(0.5), 60.0, 1e-9);
  EXPECT_TRUE(std::isnan(ACos(1.0000001)));  // not clamped
  EXPECT_EQ(Sqr(81.0), 9.0);
  EXPECT_EQ(FMod(-7.5, 2.0), -1.5);          // sign of x
}

// Counts living objects through a counter that must outlive them. A copy would lower the count
// without having raised it, so the tests share Items by pointer.
struct Item {
  explicit Item(int v, int* alive = nullptr) : v(v), alive(alive) {
    if (alive) ++*alive;
  }
  ~Item() {
    if (alive) --*alive;
  }
  int v;
  int* alive;
};

TEST(List, WalkSurvivesRemovingTheVisitedEntry) {
  List<Item> list;
  int alive = 0;
  for (int i = 0; i < 6; ++i) list.addLast(std::make_shared<Item>(i, &alive));
  std::vector<int> seen;
  list.forEach([&](const std::shared_ptr<Item>& it) {
    // The entry is read again after its removal, while the list held the only lasting reference,
    // so the walk must keep the visited object alive until the callback returns.
    seen.push_back(it->v);
    if (it->v % 2 == 0) list.remove(it);         // the visited one
    if (it->v == 1) list.addFirst(std::make_shared<Item>(100, &alive));  // behind the walk
    if (it->v == 3) list.addLast(std::make_shared<Item>(7, &alive));     // ahead: visited
  });
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 7}));
  // Of 0 to 5 the even three go, leaving 1, 3 and 5; 100 and 7 were added.
  EXPECT_EQ(list.count(), 5);                    // 100, 1, 3, 5, 7
  EXPECT_EQ(alive, 5);                           // removed entries were released
  std::vector<int> back;
  list.forEachBackward([&](const std::shared_ptr<Item>& it) {
    back.push_back(it->v);
    // Removing 5 in the middle of the backward walk must still lead on to 3.
    if (it->v == 5) list.remove(it);
  });
  EXPECT_EQ(back, (std::vector<int>{7, 5, 3, 1, 100}));
  EXPECT_EQ(list.first()->v, 100);
  EXPECT_EQ(list.last()->v, 7);
  list.clear();
  EXPECT_EQ(alive, 0);
  EXPECT_TRUE(list.empty());
}

TEST(List, DuplicatesAndIdentity) {
  List<Item> list;
  // Equal values in two separate objects, so a list comparing values instead of pointers would
  // fail below.
  auto a = std::make_shared<Item>(1), b = std::make_shared<Item>(1);
  list.addLast(a);
  list.addLast(b);
  list.addLast(a);  // walked twice
  int visits = 0;
  list.forEach([&](const std::shared_ptr<Item>&) { ++visits; });
  EXPECT_EQ(visits, 3);
  // From a, b, a this leaves b, a; removing the last match would leave a, b.
  list.remove(a);  // the first entry that is a
  auto items = list.items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0], b);
  EXPECT_EQ(items[1], a);
  list.remove(std::make_shared<Item>(1));  // an equal value is not the object
  EXPECT_EQ(list.count(), 2);
  EXPECT_TRUE(list.contains(a));
}

}  // namespace
