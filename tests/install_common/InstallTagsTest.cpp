#include <gtest/gtest.h>

#include "install_common/InstallTags.h"

using namespace klonar::install;

TEST(InstallTags, SubstituteTagReplacesEveryExactOccurrence) {
  struct Case {
    const char *text, *tag, *value, *result;
  } cases[] = {
      {"{INSTALLDIR}\\bin\\", "{INSTALLDIR}", "D:\\Prog", "D:\\Prog\\bin\\"},
      {"{A}-{A}-{A}", "{A}", "x", "x-x-x"},
      {"{installdir}\\bin", "{INSTALLDIR}", "D:\\Prog", "{installdir}\\bin"},  // case counts
      {"{INSTALLDIR}", "", "x", "{INSTALLDIR}"},                               // empty tag
      {"no tag here", "{X}", "y", "no tag here"},
      {"{DIR}X\\a", "{DIR}", "c:\\d", "c:\\dX\\a"},  // a prefix tag matches inside a longer one
      {"{A}{A}", "{A}", "", ""},
      // A value holding its own tag is inserted once: the search goes on after it.
      {"{INSTALLDIR}\\x", "{INSTALLDIR}", "{INSTALLDIR}\\sub", "{INSTALLDIR}\\sub\\x"},
      {"{T}+{T}", "{T}", "<{T}>", "<{T}>+<{T}>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(substituteTag(c.text, c.tag, c.value), c.result);
  }
}

TEST(InstallTags, SplitKeyValueSplitsAtTheFirstEqualsSign) {
  std::string key = "old key", value = "old value";
  EXPECT_EQ(splitKeyValue("no equals sign", key, value), 0);
  EXPECT_EQ(key, "old key");
  EXPECT_EQ(value, "old value");

  EXPECT_EQ(splitKeyValue(" \tSource \t= Files\\a=b.exe\t ", key, value), 11);
  EXPECT_EQ(key, "Source");
  EXPECT_EQ(value, "Files\\a=b.exe");

  EXPECT_EQ(splitKeyValue("Ext=", key, value), 4);
  EXPECT_EQ(key, "Ext");
  EXPECT_EQ(value, "");
}

TEST(InstallTags, LineAndFlagHelpers) {
  EXPECT_TRUE(isSectionLine("[Files]"));
  EXPECT_TRUE(isSectionLine("GrouName=a ] b [ c"));  // "]" before "[" counts too
  EXPECT_FALSE(isSectionLine("GrouName=[one bracket"));
  EXPECT_FALSE(isSectionLine("plain"));

  struct Flag {
    const char* text;
    bool yes;
  } flags[] = {{"Y", true}, {" Y\t", true}, {"y", false},   {"N", false},
               {"", false}, {"Yes", false}, {"\x01Y", true}};
  for (const Flag& f : flags) {
    SCOPED_TRACE(f.text);
    EXPECT_EQ(isYes(f.text), f.yes);
  }

  EXPECT_EQ(chooseText(true, "версия ", ""), "версия ");
  EXPECT_EQ(chooseText(false, "версия ", ""), "");

  EXPECT_TRUE(endsWithBackslash("{INSTALLDIR}\\"));
  EXPECT_FALSE(endsWithBackslash("{INSTALLDIR}"));
  EXPECT_FALSE(endsWithBackslash(""));
}

TEST(InstallTags, NameWithoutExtensionRemovesEveryOccurrenceOfTheExtension) {
  struct Case {
    const char *path, *name;
  } cases[] = {
      {"C:\\Install\\setup.isr", "setup"},
      {"D:\\dist\\readme", "readme"},
      {"prog.tar.gz", "prog.tar"},
      {"a.b.b", "a"},  // the extension text goes wherever it occurs
      {"Установка.isr", "Установка"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(nameWithoutExtension(c.path), c.name);
  }
}
