#include <gtest/gtest.h>

#include <sstream>

#include "CliLog.h"
#include "CliPrompter.h"
#include "base/Error.h"
#include "framework/Log.h"

using namespace klonar;
using klonar::framework::Answer;
using klonar::framework::Icon;

TEST(CliLog, PrintsEachLineAtOnceAndTheLabelOnlyWhenLive) {
  std::ostringstream out, err;
  cli::CliLog log(out, err, false);
  log.append("SQL: select\r");
  framework::logError(log, "Connect False");
  log.setLabel("Копирование таблицы T запись 1");
  log.append("");
  EXPECT_EQ(out.str(), "SQL: select\n\nConnect False\n\n");
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(log.style(), framework::kPlain);

  std::ostringstream out2, err2;
  cli::CliLog live(out2, err2, true);
  live.setLabel("запись 1");
  live.append("line");
  EXPECT_EQ(err2.str(), "\r\033[Kзапись 1\r\033[K");
}

TEST(CliPrompter, AnswersQuestionsFromTheCommandLine) {
  std::ostringstream err;
  cli::CliPrompter yes(err, Answer::Yes);
  EXPECT_EQ(yes.askYesNo("Удалить?", "Удаление", Icon::Question), Answer::Yes);
  cli::CliPrompter cancel(err, Answer::Cancel);
  EXPECT_EQ(cancel.askYesNo("Удалить?", "Удаление", Icon::Question), Answer::No);
  EXPECT_EQ(cancel.askYesNoCancel("Удалить её ?", "Удаление", Icon::Question), Answer::Cancel);
  cancel.errorBox("Не найден файл\rс списком");
  EXPECT_EQ(err.str(),
            "Удалить? [yes]\nУдалить? [no]\nУдалить её ? [cancel]\nНе найден файл\nс списком\n");
  EXPECT_THROW(cli::CliPrompter::parseAnswer("maybe"), Error);
}
