#include <gtest/gtest.h>

#include "base/Text.h"

using namespace klonar;

TEST(Cp1251, RoundTripsEveryByte) {
  std::string all;
  for (int b = 1; b < 256; ++b)
    all += static_cast<char>(b);
  EXPECT_EQ(text::toCp1251(text::fromCp1251(all)), all);
}

TEST(Cp1251, EncodesKnownCharactersAndReplacesOthers) {
  struct Case {
    const char* utf8;
    const char* cp1251;
  } cases[] = {
      {"abc", "abc"},
      {"Привет", "\xCF\xF0\xE8\xE2\xE5\xF2"},
      {"Ёё№€", "\xA8\xB8\xB9\x88"},
      {"Ґґ«»", "\xA5\xB4\xAB\xBB"},
      {"aäb", "a?b"},      // no Windows-1251 form
      {"中", "?"},         // one "?" per character
      {"x\xC3", "x?"},     // truncated sequence
      {"\xFF\xFE", "??"},  // stray bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(text::toCp1251(c.utf8), c.cp1251);
  }
  EXPECT_EQ(text::fromCp1251("\xCF\xF0\xE8\xE2\xE5\xF2"), "Привет");
}

TEST(Text, TrimRemovesCodesZeroToThirtyTwo) {
  EXPECT_EQ(text::trim(std::string("\x01\t  a b \r\n\x1F", 10)), "a b");
  EXPECT_EQ(text::trim(std::string("\0x\0", 3)), "x");
  EXPECT_EQ(text::trim("   "), "");
  EXPECT_TRUE(text::isBlank(" \t\r\n"));
}

TEST(Text, CaseRulesKeepCyrillicApartFromAsciiUpper) {
  EXPECT_EQ(text::upperAscii("admin Иван"), "ADMIN Иван");
  EXPECT_EQ(text::upper("admin Иван ёж"), "ADMIN ИВАН ЁЖ");
  EXPECT_TRUE(text::sameText("goods", "GOODS"));
  EXPECT_TRUE(text::sameText("Товары", "ТОВАРЫ"));
  EXPECT_FALSE(text::sameText("Товар", "Товары"));
}

TEST(Text, SplitsLinesAtEveryLineEnd) {
  EXPECT_EQ(text::splitLines("a\r\nb\nc\rd\r\n"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(text::splitLines("a\r\n\r\nb"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(text::split("a||b", '|'), (std::vector<std::string>{"a", "", "b"}));
}

TEST(Text, CountsAndCutsCharactersNotBytes) {
  EXPECT_EQ(text::length("Ёлка"), 4u);
  EXPECT_EQ(text::left("Ёлка", 2), "Ёл");
  EXPECT_EQ(text::left("ab", 5), "ab");
}

TEST(Text, ParsesIntegersStrictly) {
  long long v = 0;
  EXPECT_TRUE(text::parseInt(" -42 ", v));
  EXPECT_EQ(v, -42);
  EXPECT_FALSE(text::parseInt("4x", v));
  EXPECT_FALSE(text::parseInt("", v));
  EXPECT_FALSE(text::parseInt("99999999999999999999", v));
  EXPECT_EQ(text::toIntDef("abc", 7), 7);
}

TEST(Text, Utf16BothWaysWithSurrogatePairs) {
  const std::string s = "Ёж 😀 x";
  std::u16string u = text::toUtf16(s);
  EXPECT_EQ(u, (std::u16string{u'Ё', u'ж', u' ', 0xD83D, 0xDE00, u' ', u'x'}));
  EXPECT_EQ(text::fromUtf16(u), s);
  EXPECT_EQ(text::fromUtf16(std::u16string{u'a', 0xD800, u'b'}),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(text::codePoints("a\xFF"), (std::u32string{U'a', 0xFFFD}));
}

// What reaches a terminal: control characters of every kind become visible escapes, byte
// by byte; tabs, line feeds and printable text of any script stay as they are.
TEST(Text, EscapesControlCharactersForATerminal) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain Кириллица\tand\nlines", "plain Кириллица\tand\nlines"},
      {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},
      {"a\rb\x7f"
       "c",
       "a\\x0db\\x7fc"},
      {std::string("nul\0x", 5), "nul\\x00x"},
      {"csi \xc2\x9b"
       "31m",
       "csi \\xc2\\x9b31m"},  // U+009B, the one-byte CSI
      {"stray \x9b"
       "31m",
       "stray \\x9b31m"},  // a Windows-1251 byte left raw
      {"\xc2\xa0nbsp \xd0\x81", "\xc2\xa0nbsp \xd0\x81"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(text::escapeControls(c.in), c.out) << c.out;
}

TEST(Text, BackslashEscapesKeepSeparatorsOutOfAValue) {
  struct Case {
    std::string plain, escaped;
  } cases[] = {
      {"a\tb\nc\rd", "a\\tb\\nc\\rd"},
      {"C:\\dir\\", "C:\\\\dir\\\\"},
      {"Кириллица", "Кириллица"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text::escapeBackslashes(c.plain), c.escaped);
    EXPECT_EQ(text::unescapeBackslashes(c.escaped), c.plain);
  }
  // Other escapes give their letter; a lone backslash at the end stays.
  EXPECT_EQ(text::unescapeBackslashes("\\q\\"), "q\\");
}

TEST(Text, EditDistanceCountsSingleCharacterEdits) {
  EXPECT_EQ(text::editDistance("project", "project"), 0u);
  EXPECT_EQ(text::editDistance("projet", "project"), 1u);
  EXPECT_EQ(text::editDistance("", "abc"), 3u);
  EXPECT_EQ(text::editDistance("kitten", "sitting"), 3u);
}
