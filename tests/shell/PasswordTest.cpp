#include <gtest/gtest.h>

#include <filesystem>

#include "base/Text.h"
#include "framework/ScriptedPrompter.h"
#include "platform/TempDriveFileSystem.h"
#include "shell/LoginForm.h"
#include "shell/PasswordCodec.h"
#include "shell/PasswordFile.h"

using namespace klonar;
using namespace klonar::shell;
using framework::Answer;

TEST(PasswordCodec, UsesTheProgramsOwnBitOrder) {
  struct Case {
    const char* text;
    const char* letters;
  } cases[] = {
      {"abc", "hJ2Y"}, {"ab", "hJG="}, {"a", "hB=="}, {"", ""}, {"abcd", "hJ2YkB=="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PasswordCodec::encode(c.text), c.letters);
    EXPECT_EQ(PasswordCodec::decode(c.letters), c.text);
  }
  // The Windows-1251 bytes are encoded: each Cyrillic letter is one byte.
  EXPECT_EQ(PasswordCodec::encode("Иван").size(), 8u);
  EXPECT_EQ(PasswordCodec::decode(PasswordCodec::encode("Пароль №1")), "Пароль №1");
}

TEST(PasswordCodec, DecodingSkipsLettersOutsideTheAlphabet) {
  struct Case {
    const char* letters;
    const char* bytes;
  } cases[] = {
      {"h*J2", "ab"},         // one foreign letter: three valid give two bytes
      {"h J=", "a"},          // blank and pad add nothing
      {"hJ2Yk", "abc"},       // a trailing group of fewer than four is ignored
      {"!!!!hJ2Y", "abc"},    // a group without letters gives nothing
      {"h\xff\x01J2Y", "a"},  // stray bytes count as letters of their group
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letters);
    EXPECT_EQ(PasswordCodec::decodeBytes(c.letters), c.bytes);
  }
}

TEST(PasswordFile, IsAnIniFileTheOwnerAloneMayRead) {
  platform::TempDriveFileSystem fs;
  EXPECT_EQ(PasswordFile::read(fs, "C:\\klonar.psw").userName, "");
  PasswordFile::write(fs, "C:\\klonar.psw", {"abc", "a"});
  EXPECT_EQ(fs.readFile("C:\\klonar.psw").value(),
            "[PasswordForm]\r\nUserName=hJ2Y\r\nPassword=hB==\r\n");
  namespace sfs = std::filesystem;
  EXPECT_EQ(sfs::status(fs.root() / "klonar.psw").permissions() & sfs::perms::all,
            sfs::perms::owner_read | sfs::perms::owner_write);
  PasswordFile::Login back = PasswordFile::read(fs, "C:\\klonar.psw");
  EXPECT_EQ(back.userName, "abc");
  EXPECT_EQ(back.password, "a");

  ASSERT_TRUE(fs.writeFile("C:\\only.psw", "[PasswordForm]\r\nUserName=hJ2Y\r\n"));
  back = PasswordFile::read(fs, "C:\\only.psw");
  EXPECT_EQ(back.userName, "abc");
  EXPECT_EQ(back.password, "");
}

TEST(LoginForm, SavingPasswordsAsksFirstAndWritesOnClose) {
  platform::TempDriveFileSystem fs;
  framework::ScriptedPrompter prompter;
  LoginForm form(prompter, fs, "C:\\klonar.psw");
  form.created();
  EXPECT_FALSE(form.userName.empty());
  form.shown();
  prompter.queueAnswer(Answer::No);
  EXPECT_FALSE(form.setSavePassword(true));
  form.closing();
  EXPECT_FALSE(fs.exists("C:\\klonar.psw"));
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.shown()[0],
            "yesno: Внимание!\rСохранение паролей понизит уровень защищённости от не "
            "санкционированного доступа?\rВы уверены, что хотите сохранять пароли?");
  EXPECT_EQ(prompter.titles()[0], "Сохранение пароля");

  prompter.queueAnswer(Answer::Yes);
  EXPECT_TRUE(form.setSavePassword(true));
  form.userName = "Иван";
  form.password = "секрет";
  form.closing();

  // Next start: the remembered tick is restored before the show, without a question, and
  // the saved values fill the edits.
  LoginForm next(prompter, fs, "C:\\klonar.psw");
  next.created();
  next.setSavePassword(true);
  next.shown();
  EXPECT_EQ(next.userName, "Иван");
  EXPECT_EQ(next.password, "секрет");
  EXPECT_EQ(prompter.shown().size(), 2u);
  // Unticking keeps the file; its values are just not read.
  next.setSavePassword(false);
  next.closing();
  LoginForm third(prompter, fs, "C:\\klonar.psw");
  third.shown();
  EXPECT_EQ(third.password, "");
  EXPECT_TRUE(fs.exists("C:\\klonar.psw"));
}
