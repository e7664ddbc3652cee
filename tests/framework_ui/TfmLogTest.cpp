#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <fstream>
#include <sstream>

#include "framework/ScriptedPrompter.h"
#include "framework/ui/TfmGaugeForm.h"
#include "framework/ui/TfmLog.h"
#include "platform/TempFolder.h"

using namespace klonar;
using namespace klonar::framework;
using namespace klonar::framework::ui;

namespace {

QApplication& app() {
  static int argc = 1;
  static char name[] = "framework_ui_tests";
  static char* argv[] = {name, nullptr};
  // Never destroyed: Qt's own globals are gone by the time static objects are.
  static QApplication* a = new QApplication(argc, argv);
  return *a;
}

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class LogWindow : public ::testing::Test {
 protected:
  void SetUp() override { app(); }
  void TearDown() override {
    if (TfmLog* w = TfmLog::current()) delete w;
  }
};

}  // namespace

TEST_F(LogWindow, LinesAppearInTheTextAreaWithTheirStyle) {
  TfmLog& log = TfmLog::openStandAlone();
  EXPECT_EQ(&TfmLog::openStandAlone(), &log);
  EXPECT_TRUE(log.paGauge()->isHidden());
  EXPECT_TRUE(log.paButtonModal()->isHidden());
  EXPECT_EQ(log.windowTitle(), QStringLiteral("Процесс"));
  log.append("Начало");
  log.append("");
  log.append("первая\rвторая");
  logBold(log, "Итого: 3");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Начало", "", "первая", "вторая", "Итого: 3"}));
  QTextDocument* doc = log.reLog()->document();
  ASSERT_EQ(doc->blockCount(), 5);
  EXPECT_EQ(doc->findBlockByNumber(3).text(), QStringLiteral("вторая"));
  EXPECT_FALSE(doc->findBlockByNumber(3).begin().fragment().charFormat().font().bold());
  EXPECT_TRUE(doc->findBlockByNumber(4).begin().fragment().charFormat().font().bold());
  log.clear();
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(log.reLog()->toPlainText().isEmpty());
}

TEST_F(LogWindow, BarsAndLabelFollowTheOperations) {
  TfmLog& log = TfmLog::openStandAlone();
  log.showBars();
  log.setOverallMax(3);
  log.stepOverall();
  log.stepOverall();
  EXPECT_EQ(log.gaFull()->value(), 2);
  EXPECT_EQ(log.gaFull()->maximum(), 3);
  log.resetOverall();
  EXPECT_EQ(log.gaFull()->value(), 0);
  log.setFileProgress(8192, 10000000000LL);  // bigger than an int
  EXPECT_GT(log.gaCopyFile()->maximum(), 0);
  EXPECT_LT(log.gaCopyFile()->value(), log.gaCopyFile()->maximum());
  log.setLabel("Таблица CLIENTS");
  EXPECT_EQ(log.lbCopyProcess()->text(), QStringLiteral("Таблица CLIENTS"));
  EXPECT_FALSE(log.paGauge()->isHidden());
  log.hideBars();
  EXPECT_TRUE(log.paGauge()->isHidden());
}

// Each command starts in plain text: the bold of the last one's counters does not carry
// over, neither into its lines nor into its empty ones; reports in the fixed-width style
// line up. Long lines are not wrapped: a scroll bar shows them.
TEST_F(LogWindow, EachCommandStartsPlainAndLinesAreNotWrapped) {
  TfmLog& log = TfmLog::openStandAlone();
  log.resize(300, 200);
  log.show();
  logBold(log, "Количество ошибок: 0");
  log.beginCommand();
  log.append("");
  log.append("Следующая команда " + std::string(200, 'x'));
  log.setStyle(kFixed);
  log.append("  GOODS  2");
  QTextDocument* doc = log.reLog()->document();
  ASSERT_EQ(doc->blockCount(), 4);
  for (int b : {1, 2}) {
    SCOPED_TRACE(b);
    EXPECT_FALSE(doc->findBlockByNumber(b).charFormat().font().bold());
    EXPECT_FALSE(QTextCursor(doc->findBlockByNumber(b)).charFormat().font().bold());
  }
  EXPECT_FALSE(doc->findBlockByNumber(2).begin().fragment().charFormat().font().bold());
  QFont fixed = doc->findBlockByNumber(3).begin().fragment().charFormat().font();
  EXPECT_TRUE(QFontInfo(fixed).fixedPitch()) << fixed.family().toStdString();
  EXPECT_FALSE(
      QFontInfo(doc->findBlockByNumber(2).begin().fragment().charFormat().font()).fixedPitch());
  QApplication::processEvents();
  EXPECT_EQ(doc->findBlockByNumber(2).layout()->lineCount(), 1);
  EXPECT_GT(log.reLog()->horizontalScrollBar()->maximum(), 0);
}

// A command's bars: titles of its own, back to the defaults (and hidden, the label
// emptied) when the next command begins.
TEST_F(LogWindow, BarTitlesAreTheCommandsOwn) {
  TfmLog& log = TfmLog::openStandAlone();
  EXPECT_EQ(log.lbCopyFile()->text(), QStringLiteral("Копирование файла"));
  EXPECT_EQ(log.lbFull()->text(), QStringLiteral("Все процессы"));
  log.setBarTitles("Записи таблицы GOODS", "Скопировано таблиц");
  log.showBars();
  log.setOverallMax(12);
  log.stepOverall();
  log.setLabel("Копирование таблицы GOODS запись 5");
  EXPECT_EQ(log.lbCopyFile()->text(), QStringLiteral("Записи таблицы GOODS"));
  EXPECT_EQ(log.gaFull()->text(), QStringLiteral("1 из 12"));
  log.beginCommand();
  EXPECT_TRUE(log.paGauge()->isHidden());
  EXPECT_EQ(log.lbCopyFile()->text(), QStringLiteral("Копирование файла"));
  EXPECT_EQ(log.lbFull()->text(), QStringLiteral("Все процессы"));
  EXPECT_TRUE(log.lbCopyProcess()->text().isEmpty());
}

// In a frame whose document window is maximised and holds the focus, the log comes
// forward over it at a useful size while that window stays the active one with the focus
// in its edit; a click into that window brings it back over the log. A log made small is
// given its useful size again.
TEST_F(LogWindow, ComesForwardWithoutTakingTheFocus) {
  QMainWindow main;
  auto* frame = new QMdiArea;
  main.setCentralWidget(frame);
  main.resize(1000, 800);
  main.show();
  auto* edit = new QLineEdit;
  QMdiSubWindow* work = frame->addSubWindow(edit);
  work->showMaximized();
  QApplication::setActiveWindow(&main);
  edit->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), edit);

  TfmLog& log = TfmLog::comeForward(frame);
  QApplication::processEvents();
  QMdiSubWindow* sub = log.subWindow();
  ASSERT_NE(sub, nullptr);
  auto top = [&] { return frame->subWindowList(QMdiArea::StackingOrder).last(); };
  EXPECT_TRUE(sub->isVisible());
  EXPECT_FALSE(sub->isMaximized());
  EXPECT_TRUE(work->isMaximized());
  EXPECT_EQ(top(), sub);
  EXPECT_EQ(frame->activeSubWindow(), work);
  EXPECT_EQ(QApplication::focusWidget(), edit);
  QRect area = frame->viewport()->rect();
  EXPECT_TRUE(area.contains(sub->geometry()));
  EXPECT_GE(3LL * sub->width() * sub->height(), 1LL * area.width() * area.height());

  QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, 5));
  QApplication::processEvents();
  EXPECT_EQ(top(), work);

  sub->resize(100, 80);
  EXPECT_EQ(&TfmLog::comeForward(frame), &log);
  EXPECT_EQ(top(), sub);
  EXPECT_EQ(sub->geometry(), TfmLog::usefulGeometry(area));
  EXPECT_EQ(QApplication::focusWidget(), edit);
  delete &log;
}

TEST_F(LogWindow, ClosingFreesTheWindowAndTheNextOpenerGetsAnEmptyOne) {
  QPointer<TfmLog> first = &TfmLog::openStandAlone();
  first->show();
  first->append("строка");
  first->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(TfmLog::current(), nullptr);
  EXPECT_TRUE(TfmLog::openStandAlone().lines().empty());
}

TEST_F(LogWindow, RefusesToCloseWhileNotClosable) {
  TfmLog& log = TfmLog::openStandAlone();
  log.show();
  log.setClosable(false);
  EXPECT_FALSE(log.close());
  EXPECT_EQ(TfmLog::current(), &log);
}

TEST_F(LogWindow, ModalShowEndsWithNextOrClose) {
  {
    TfmLog& log = TfmLog::openStandAlone();
    log.paButtonModal()->show();
    QTimer::singleShot(0, log.bbNext(), [&] { log.bbNext()->click(); });
    EXPECT_EQ(log.showModal(), 1);
    EXPECT_TRUE(log.isHidden());
  }
  QPointer<TfmLog> log = &TfmLog::openStandAlone();
  QTimer::singleShot(0, log, [&] { log->close(); });
  EXPECT_EQ(log->showModal(), 2);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(log.isNull());
}

TEST_F(LogWindow, SavesPlainWindows1251TextWhateverTheFilter) {
  platform::TempFolder dir;
  TfmLog& log = TfmLog::openStandAlone();
  ScriptedPrompter prompter;
  log.setPrompter(&prompter);
  log.append("Ошибка №1");
  log.setStyle(kBold);
  log.append("Итого");
  struct Case {
    std::string typed;
    int filter;
    std::string written;
  } cases[] = {{"a", 1, "a.LOG"}, {"b", 2, "b.TXT"}, {"c", 3, "c.RTF"}, {"d.txt", 3, "d.txt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_EQ(TfmLog::saveLines(log.lines(), (dir / c.typed).string(), c.filter),
              (dir / c.written).string());
    EXPECT_EQ(readFile(dir / c.written),
              "\xCE\xF8\xE8\xE1\xEA\xE0 \xB9"
              "1\r\n\xC8\xF2\xEE\xE3\xEE\r\n");
  }
  prompter.queuePath((dir / "DBTools").string());
  log.sbSave()->click();
  EXPECT_TRUE(std::filesystem::exists(dir / "DBTools.LOG"));
  EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(LogWindow, ASaveThatFailsShowsTheErrorAndKeepsTheLog) {
  platform::TempFolder dir;
  TfmLog& log = TfmLog::openStandAlone();
  ScriptedPrompter prompter;
  log.setPrompter(&prompter);
  log.append("строка");
  prompter.queuePath((dir / "missing" / "x.LOG").string());
  log.save();
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.shown()[0].rfind("error: FileError: ", 0), 0u) << prompter.shown()[0];
  EXPECT_EQ(log.lines(), std::vector<std::string>{"строка"});
}

TEST(GaugeForm, CountsAndStopsTheCallersLoopOnCancelOrEsc) {
  app();
  {
    QPointer<TfmGaugeForm> form = new TfmGaugeForm;
    form->start(0, "Копирование данных");
    EXPECT_EQ(form->lbCount()->text(), QStringLiteral("0 из 0"));
    EXPECT_EQ(form->height(), 112);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    form->close();
  }
  for (bool esc : {false, true}) {
    SCOPED_TRACE(esc ? "Esc" : "Отмена");
    QPointer<TfmGaugeForm> form = new TfmGaugeForm;
    form->start(100, "Копирование данных");
    int copied = 0;
    for (int record = 0; record < 100 && !form->cancelled(); ++record) {
      ++copied;
      form->step();
      if (record == 4) {
        if (esc)
          QTest::keyClick(form, Qt::Key_Escape);
        else
          form->bbCancel()->click();
      }
      form->processEvents();
    }
    EXPECT_EQ(copied, 5);
    EXPECT_EQ(form->lbCount()->text(), QStringLiteral("5 из 100"));
    EXPECT_TRUE(form->isVisible());
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
  }
}
