#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <fstream>

#include "base/IniFile.h"
#include "base/Text.h"
#include "db/DataSet.h"
#include "designer/InstallerBuilder.h"
#include "designer/SetupProjects.h"
#include "designer/ui/SetupCommands.h"
#include "framework/ScriptedPrompter.h"
#include "framework/SettingsSchema.h"
#include "framework/SystemSettings.h"
#include "framework/ui/TMDIChild.h"
#include "framework/ui/TfmCalendar.h"
#include "framework/ui/TfmChildEhBrows.h"
#include "framework/ui/TfmLog.h"
#include "framework_ui/UiTestSupport.h"
#include "platform/LocalFileSystem.h"
#include "platform/TempFolder.h"
#include "shell/ComponentStream.h"
#include "shell/FirstStart.h"
#include "shell/MetadataSchema.h"
#include "shell/ShellSession.h"
#include "shell/ui/KlonarShell.h"
#include "shell/ui/TdmKlonars.h"
#include "shell/ui/TfmDataBases.h"
#include "shell/ui/TfmKlonars.h"
#include "shell/ui/TfmNewMetadata.h"
#include "shell/ui/TfmPasswKlonar.h"
#include "shell/ui/TfmPeriod.h"
#include "shell/ui/TfmSet_Desktop.h"
#include "support/ScopedEnv.h"
#include "support/TempDatabase.h"

using namespace klonar;
using namespace klonar::framework;
using namespace klonar::shell;
using namespace klonar::shell::ui;

namespace {

// A document window that records the order in which windows close.
class Recorder : public framework::ui::TMDIChild {
  Q_OBJECT

 public:
  Recorder(std::vector<int>& log, int id) : log_(log), id_(id) { ManiWin = true; }

 protected:
  void closing() override { log_.push_back(id_); }

 private:
  std::vector<int>& log_;
  int id_;
};

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}
void writeFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

class Shell : public ::testing::Test {
 protected:
  Shell() : paths(ShellPaths::in(dir.path().string())) { test::qtApp(); }

  // Starts the designer; the boot timer's login is answered by `login` (by default the
  // dialog is left with "Готово").
  KlonarShell& start(std::function<void(TfmPasswKlonar&)> login = {}) {
    KlonarShell::Options o;
    o.paths = paths;
    o.prompter = &prompter;
    o.fs = &fs;
    o.main.today = [] { return DateTime::fromCivil(2005, 3, 17); };
    o.exit = [this](int code) { exitCode = code; };
    o.commandInstallers = commandInstallers;
    o.showLogin = [this, login](TfmPasswKlonar& d) {
      ++logins;
      d.show();  // what exec() does first
      if (login)
        login(d);
      else
        d.bbOk()->click();
    };
    shell = std::make_unique<KlonarShell>(o);
    shell->start();
    QApplication::processEvents();
    return *shell;
  }
  TfmKlonars& main() { return *shell->mainWindow(); }
  QMenu* menu(const QString& title) {
    for (QAction* a : main().menuBar()->actions())
      if (a->text() == title) return a->menu();
    return nullptr;
  }
  // The entries of a menu: captions, "-" for separators, with their short cuts.
  std::vector<std::string> entries(QMenu* m) {
    std::vector<std::string> out;
    for (QAction* a : m->actions()) {
      if (a->isSeparator()) {
        out.push_back("-");
        continue;
      }
      std::string e = a->text().toStdString();
      if (!a->shortcut().isEmpty()) e += " [" + a->shortcut().toString().toStdString() + "]";
      out.push_back(e);
    }
    return out;
  }
  void closeMain(Answer answer) {
    prompter.queueAnswer(answer);
    main().close();
    QApplication::processEvents();
  }
  void writeList(const std::string& line) {
    writeFile(paths.listFile, text::toCp1251(line) + "\r\n");
  }

  platform::TempFolder dir;
  ShellPaths paths;
  ScriptedPrompter prompter;
  platform::LocalFileSystem fs;
  // The parts the designer is started with (the program's main gives it all of them).
  std::vector<std::function<void(KlonarShell&, TdmKlonars&)>> commandInstallers;
  std::unique_ptr<KlonarShell> shell;
  int logins = 0;
  int exitCode = -1;
};

TEST_F(Shell, StartsWithTheBuiltInMenusAndWritesTheLayoutFileOnClose) {
  start();
  EXPECT_EQ(logins, 1);  // the boot timer opens the login once
  QApplication::processEvents();
  EXPECT_EQ(logins, 1);
  EXPECT_EQ(QApplication::applicationName(), "Репликация");
  EXPECT_EQ(main().windowTitle(), "Klonar");
  EXPECT_FALSE(main().layoutFromFile());
  std::vector<std::string> titles;
  for (QAction* a : main().menuBar()->actions())
    titles.push_back(a->text().toStdString());
  EXPECT_EQ(titles, (std::vector<std::string>{"Файл", "Репликация", "Инсталляция", "Дополнительно",
                                              "Настройка", "Окна", "Помощь"}));
  EXPECT_EQ(entries(menu("Файл")),
            (std::vector<std::string>{"Войти под другим именем [Ctrl+A]", "-",
                                      "Просмотр и печать таблицы", "Печать таблицы", "-",
                                      "Настройка рабочего стола", "-", "В&ыход"}));
  EXPECT_EQ(
      entries(menu("Дополнительно")),
      (std::vector<std::string>{"Калькулятор [Alt+C]", "Буфер [Alt+B]", "Календарь [Ctrl+K]", "-",
                                "Русский [Ctrl+R]", "Английский [Ctrl+E]", "Украинский [Ctrl+U]"}));
  EXPECT_EQ(
      entries(menu("Помощь")),
      (std::vector<std::string>{"&Контекстная помощь [Ctrl+F1]", "&Помощь о помощи", "&Помощь [F1]",
                                "-", "&Советы дня", "Пример проекта", "-", "&Послать письмо",
                                "&Интернет страница", "-", "История", "&О разработчике..."}));
  EXPECT_EQ(entries(menu("Окна")).size(), 13u);
  EXPECT_EQ(entries(menu("Инсталляция")).size(), 13u);
  EXPECT_EQ(main().toolBar()->actions().size(), 14);
  EXPECT_EQ(main().toolBar()->actions()[7]->text(), "&Удалить запись");
  // Commands whose windows are not there yet are disabled.
  for (QAction* a : menu("Репликация")->actions())
    EXPECT_FALSE(a->isEnabled());
  // The login found no list file, the set-up of the data folder answered "Нет": the program
  // runs on without a connection.
  EXPECT_EQ(prompter.shown(),
            (std::vector<std::string>{"error: Не найден файл с списком баз данных",
                                      "yesno: " + std::string(FirstStart::kQuestion)}));
  EXPECT_FALSE(std::filesystem::exists(paths.listFile));
  EXPECT_TRUE(main().isVisible());

  closeMain(Answer::Yes);
  std::string dfm = readFile(paths.layoutFile);
  EXPECT_EQ(dfm.substr(0, 6), "object");
  // The next start reads it.
  shell.reset();
  start();
  EXPECT_TRUE(main().layoutFromFile());
  EXPECT_TRUE(main().layout().storedAsText);
  EXPECT_EQ(entries(menu("Файл")).size(), 8u);
}

TEST_F(Shell, ReadsABinaryLayoutFile) {
  MenuLayout layout = TfmKlonars::builtInLayout();
  MenuLayoutItem& file = layout.bars[0].items[0];
  file.items[3].visible = false;  // "Печать таблицы"
  file.items[0].caption = "Сменить пользователя";
  writeFile(paths.layoutFile, ComponentStream::toBinary(layout.toObject()));
  start();
  EXPECT_TRUE(main().layoutFromFile());
  EXPECT_FALSE(main().layout().storedAsText);
  QMenu* m = menu("Файл");
  EXPECT_EQ(m->actions()[0]->text(), "Сменить пользователя");
  EXPECT_FALSE(m->actions()[3]->isVisible());
}

TEST_F(Shell, ABrokenLayoutFileIsIgnored) {
  for (const std::string& bad : {std::string(), std::string("obj"), std::string("object x"),
                                 std::string("TPF0\x05TAct", 9), std::string(100, '\xFF')}) {
    SCOPED_TRACE(bad);
    writeFile(paths.layoutFile, bad);
    start();
    EXPECT_FALSE(main().layoutFromFile());
    EXPECT_EQ(entries(menu("Файл")).size(), 8u);
    shell.reset();
  }
}

TEST_F(Shell, TheCloseQuestionNoKeepsAllYesClosesTheWindowsLastFirst) {
  start();
  std::vector<int> closed;
  for (int id = 1; id <= 3; ++id)
    framework::ui::TMDIChild::Create<Recorder>(main().workspace(), closed, id);
  prompter.clearShown();
  closeMain(Answer::No);
  EXPECT_EQ(prompter.shown(), (std::vector<std::string>{"yesno: Выйти из программы ?"}));
  EXPECT_EQ(prompter.titles(), (std::vector<std::string>{"Выход"}));
  EXPECT_TRUE(main().isVisible());
  EXPECT_TRUE(closed.empty());
  EXPECT_EQ(main().workspace()->subWindowList().size(), 3);
  EXPECT_EQ(readFile(paths.desktopFile).find("[TfmSet_Desktop]"), std::string::npos);
  closeMain(Answer::Yes);
  EXPECT_EQ(closed, (std::vector<int>{3, 2, 1}));
  EXPECT_FALSE(main().isVisible());
  EXPECT_NE(readFile(paths.desktopFile).find("[TfmSet_Desktop]"), std::string::npos);
}

TEST_F(Shell, TheStatusPanelShowsTheWorkingPeriod) {
  start();
  main().statusTick();
  EXPECT_EQ(main().paDatePeriod()->text(), "01.03.2005-17.03.2005");
  // At least 120 pixels, and the text in the clock's font fits.
  QLabel* period = main().paDatePeriod();
  EXPECT_GE(period->width(), 120);
  EXPECT_EQ(period->font(), main().paClock()->font());
  EXPECT_LE(period->fontMetrics().horizontalAdvance(period->text()), period->width() - 6);
  EXPECT_EQ(main().paClock()->toolTip(), "Часы");
  EXPECT_EQ(framework::systemSets().NowDaySys, DateTime::fromCivil(2005, 3, 17));
  // The period dialog: quarter II of the current year; Cancel gives [today, today].
  main().execDialog = [](QDialog& d) {
    static_cast<TfmPeriod&>(d).chooseQuarter(2);
    d.accept();
    return int(QDialog::Accepted);
  };
  main().choosePeriod();
  EXPECT_EQ(main().paDatePeriod()->text(), "01.04.2005-30.06.2005");
  main().execDialog = [](QDialog& d) {
    d.reject();
    return int(QDialog::Rejected);
  };
  main().choosePeriod();
  EXPECT_EQ(main().paDatePeriod()->text(), "17.03.2005-17.03.2005");
}

// The designer's log comes forward at the first line of each command and not at every
// line after it (the user may have gone back to another window meanwhile); its bars are
// copied into the status bar while they show, and gone there when the command ends.
TEST_F(Shell, TheLogComesForwardOncePerCommandAndItsBarsShowInTheStatusBar) {
  start();
  std::vector<int> closed;
  auto* other = framework::ui::TMDIChild::Create<Recorder>(main().workspace(), closed, 1);
  QMdiArea* frame = main().workspace();
  auto top = [&] { return frame->subWindowList(QMdiArea::StackingOrder).last()->widget(); };
  framework::Log& log = shell->log();

  log.beginCommand();
  log.append("первая строка");
  ASSERT_NE(framework::ui::TfmLog::current(), nullptr);
  EXPECT_EQ(top(), framework::ui::TfmLog::current());
  other->bringToFront();
  log.append("вторая строка");
  EXPECT_EQ(top(), other);

  log.setBarTitles("Записи таблицы GOODS", "Скопировано таблиц");
  log.showBars();
  log.setOverallMax(4);
  log.stepOverall();
  log.setFileProgress(30, 120);
  auto* status = main().findChild<QWidget*>("paProgress");
  ASSERT_NE(status, nullptr);
  EXPECT_TRUE(status->isVisibleTo(&main()));
  auto* whole = status->findChild<QProgressBar*>("gaStatusWhole");
  auto* part = status->findChild<QProgressBar*>("gaStatusPart");
  EXPECT_EQ(whole->text(), QStringLiteral("1 из 4"));
  EXPECT_EQ(part->value() * 4, part->maximum());
  EXPECT_EQ(part->accessibleName(), QStringLiteral("Записи таблицы GOODS"));
  log.endCommand();
  EXPECT_FALSE(status->isVisibleTo(&main()));

  log.beginCommand();
  log.append("следующая команда");
  EXPECT_EQ(top(), framework::ui::TfmLog::current());
  EXPECT_EQ(framework::ui::TfmLog::current()->lines().back(), "следующая команда");
}

TEST_F(Shell, AMaximisedDocumentWindowShowsTheCaptionButtons) {
  start();
  std::vector<int> closed;
  auto* w = framework::ui::TMDIChild::Create<Recorder>(main().workspace(), closed, 1);
  auto captionsShown = [this] {
    QWidget* c = main().captionButtons();
    return c && c->isVisibleTo(&main());
  };
  main().statusTick();
  EXPECT_FALSE(main().paChildButtons()->isVisibleTo(&main()));
  EXPECT_FALSE(captionsShown());
  w->subWindow()->showMaximized();
  main().statusTick();
  EXPECT_TRUE(main().paChildButtons()->isVisibleTo(&main()));
  EXPECT_TRUE(captionsShown());
  w->subWindow()->showNormal();
  main().statusTick();
  EXPECT_FALSE(main().paChildButtons()->isVisibleTo(&main()));
  EXPECT_FALSE(captionsShown());
}

TEST_F(Shell, CtrlClickCyclesTheWorkspaceColourAndClosingSavesIt) {
  start();
  EXPECT_EQ(main().workspaceColor(), 0x00313131u);
  main().ctrlClickWorkspace();  // a colour outside the cycle leads to its first entry
  EXPECT_EQ(main().workspaceColor(), 0x00000000u);
  main().ctrlClickWorkspace();
  EXPECT_EQ(main().workspaceColor(), 0x00000080u);
  closeMain(Answer::Yes);
  EXPECT_EQ(DesktopSettings::load(fs, paths.desktopFile).Color, 0x00000080u);
}

// How light an icon looks on a bar of the given colour: the mean lightness of the pixels
// it covers, drawn over the bar.
int lightnessOn(const QColor& bar, const QIcon& icon, QIcon::Mode mode) {
  QImage glyph = icon.pixmap(24, mode).toImage().convertToFormat(QImage::Format_ARGB32);
  QImage shown(glyph.size(), QImage::Format_ARGB32);
  shown.fill(bar);
  QPainter(&shown).drawImage(0, 0, glyph);
  long sum = 0, n = 0;
  for (int y = 0; y < glyph.height(); ++y)
    for (int x = 0; x < glyph.width(); ++x)
      if (qAlpha(glyph.pixel(x, y)) > 0) {
        sum += QColor(shown.pixel(x, y)).lightness();
        ++n;
      }
  return n ? int(sum / n) : -1;
}

TEST_F(Shell, InTwilightEnabledToolBarIconsAreLightAndDisabledOnesDim) {
  start();
  QAction* next = main().action("acDataSetNext");
  QIcon own = next->icon();
  main().desktop().TypeMenu = 2;
  main().applyDesktop();
  QColor bar("#3a3a44");
  int enabled = lightnessOn(bar, next->icon(), QIcon::Normal);
  int disabled = lightnessOn(bar, next->icon(), QIcon::Disabled);
  EXPECT_GE(enabled - bar.lightness(), 100) << enabled;
  EXPECT_GE(enabled - disabled, 60) << disabled;
  // Another colouring gives the action its own icon back.
  main().desktop().TypeMenu = 0;
  main().applyDesktop();
  EXPECT_EQ(next->icon().cacheKey(), own.cacheKey());
}

TEST_F(Shell, SavePasswordAnsweredNoWritesNothingYesWritesTheLogin) {
  start([this](TfmPasswKlonar& d) {
    prompter.queueAnswer(Answer::No);
    d.cbSavePassword()->click();
    EXPECT_FALSE(d.cbSavePassword()->isChecked());
    d.edPassword()->setText("secret");
    d.bbOk()->click();
  });
  EXPECT_FALSE(std::filesystem::exists(paths.passwordFile));
  EXPECT_NE(prompter.shown()[0].find("Вы уверены, что хотите сохранять пароли?"),
            std::string::npos);
  shell.reset();
  start([this](TfmPasswKlonar& d) {
    prompter.queueAnswer(Answer::Yes);
    d.cbSavePassword()->click();
    EXPECT_TRUE(d.cbSavePassword()->isChecked());
    d.edUser()->setText("Иван");
    d.edPassword()->setText("secret");
    d.edRights()->setText("admin");
    d.bbOk()->click();
  });
  EXPECT_TRUE(std::filesystem::exists(paths.passwordFile));
  EXPECT_EQ(readFile(paths.passwordFile).find("secret"), std::string::npos);
  // The next login reads it back, with the box and the rights remembered.
  shell.reset();
  start([](TfmPasswKlonar& d) {
    EXPECT_TRUE(d.cbSavePassword()->isChecked());
    EXPECT_EQ(d.edUser()->text(), "Иван");
    EXPECT_EQ(d.edPassword()->text(), "secret");
    EXPECT_EQ(d.edRights()->text(), "admin");
    d.bbOk()->click();
  });
}

TEST_F(Shell, TheLoginDialogHasNoWindowButtonsAndItsButtonsFitTheirTexts) {
  start([](TfmPasswKlonar& d) {
    Qt::WindowFlags f = d.windowFlags();
    EXPECT_TRUE(f & Qt::WindowTitleHint);
    for (Qt::WindowType button : {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                                  Qt::WindowCloseButtonHint, Qt::WindowSystemMenuHint})
      EXPECT_FALSE(f & button) << button;
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
    // Esc does not end it either.
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());
    for (QPushButton* b : {d.bbDataBases(), d.bbOk(), d.bbExit()}) {
      QString text = b->text().remove('&');
      EXPECT_GE(b->width() - b->fontMetrics().horizontalAdvance(text), 24) << text.toStdString();
    }
    d.bbOk()->click();
  });
}

TEST_F(Shell, MailAndWebPageReportAnAddressTheSystemCannotOpen) {
  start();
  // An xdg-open that finds no program for the address (exit code 3), then one that does.
  platform::TempFolder bin;
  test::ScopedEnv path("PATH", bin.path().string() + ":" + std::getenv("PATH"));
  auto opener = [&](int code) {
    writeFile(bin.path() / "xdg-open",
              "#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/asked\"\nexit " +
                  std::to_string(code) + "\n");
    std::filesystem::permissions(bin.path() / "xdg-open", std::filesystem::perms::owner_all);
  };
  auto openings = [&] { return main().findChildren<QProcess*>().size(); };
  struct Case {
    const char* action;
    const char* address;
  };
  for (const Case& c : {Case{"acMail", "mailto:support@klonar.local"},
                        Case{"acWebPage", "https://klonar.local/"}}) {
    SCOPED_TRACE(c.action);
    prompter.clearShown();
    opener(3);
    main().action(c.action)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return openings() == 0; }, 10000));
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown()[0], std::string("error: Не удалось открыть адрес ") + c.address +
                                       ": в системе нет программы, которая его открывает");
    opener(0);
    main().action(c.action)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return openings() == 0; }, 10000));
    EXPECT_EQ(prompter.shown().size(), 1u);
  }
  EXPECT_EQ(readFile(bin.path() / "asked"),
            "mailto:support@klonar.local\nmailto:support@klonar.local\n"
            "https://klonar.local/\nhttps://klonar.local/\n");
}

TEST_F(Shell, ExitInTheLoginEndsTheProgramWithCodeZero) {
  start([](TfmPasswKlonar& d) { d.bbExit()->click(); });
  EXPECT_EQ(exitCode, 0);
}

// Esc in the login at the program's start asks as "Выход" of the menu does: No keeps the
// dialog, Yes ends the program.
TEST_F(Shell, EscInTheFirstLoginAsksWhetherToLeave) {
  bool stillShown = false;
  start([&](TfmPasswKlonar& d) {
    prompter.queueAnswer(Answer::No);
    QTest::keyClick(&d, Qt::Key_Escape);
    stillShown = d.isVisible();
    prompter.queueAnswer(Answer::Yes);
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  EXPECT_TRUE(stillShown);
  EXPECT_EQ(prompter.shown(), (std::vector<std::string>(2, "yesno: Выйти из программы ?")));
  EXPECT_EQ(prompter.titles(), (std::vector<std::string>(2, "Выход")));
  EXPECT_EQ(exitCode, 0);
}

// Esc in a later login closes it and keeps the session: nothing asked, the program runs
// on, the metadata connection and the user are the ones of the first login.
TEST_F(Shell, EscInALaterLoginKeepsTheSession) {
  test::TempDatabase meta{MetadataSchema::statements()};
  writeList("Метаданные|" + meta.path() + "|Да|" + dir.path().string());
  bool escClosed = false;
  start([&](TfmPasswKlonar& d) {
    if (logins == 1) {
      d.edUser()->setText("sysdba");
      d.bbOk()->click();
      return;
    }
    d.edUser()->setText("другой");
    QTest::keyClick(&d, Qt::Key_Escape);
    escClosed = !d.isVisible();
  });
  ASSERT_TRUE(shell->session().dmKlonarConn->cnKlonar().isOpen());
  prompter.clearShown();
  main().action("acLogin")->trigger();
  EXPECT_EQ(logins, 2);
  EXPECT_TRUE(escClosed);
  EXPECT_TRUE(prompter.shown().empty());
  EXPECT_EQ(exitCode, -1);
  EXPECT_TRUE(shell->session().dmKlonarConn->cnKlonar().isOpen());
  EXPECT_EQ(shell->session().UserProg.DBUserName, "SYSDBA");
}

TEST_F(Shell, BrokenSettingsFilesGiveTheDefaults) {
  writeFile(paths.desktopFile, std::string("\xFF\xFE[TfmSet_Desktop\r\nColor=zz\r\n\x01", 30));
  writeFile(paths.passwordFile, "[PasswordForm]\r\nUserName=@@@\r\nPassword\r\n");
  IniFile state;
  state.writeFlag("TfmPasswKlonar", "SavePassword", true);
  writeFile(paths.desktopFile, state.serialize() + "Color=zz\r\n");
  start([](TfmPasswKlonar& d) {
    EXPECT_TRUE(d.cbSavePassword()->isChecked());
    EXPECT_EQ(d.edPassword()->text(), "");
    d.bbOk()->click();
  });
  EXPECT_EQ(main().workspaceColor(), 0x00313131u);
}

// A data folder that cannot be made (a file stands in its way) is reported in the error
// box; the program runs on and its login finds no list there.
TEST_F(Shell, ADataFolderThatCannotBeMadeIsReportedAndTheProgramRunsOn) {
  writeFile(dir.path() / "taken", "x");
  std::string folder = (dir.path() / "taken" / "klonar").string();
  paths = ShellPaths::in(folder);
  start();
  EXPECT_EQ(prompter.shown(),
            (std::vector<std::string>{"error: FileError: Не удаётся создать папку данных " +
                                          folder + ": Not a directory.",
                                      "error: Не найден файл с списком баз данных"}));
  EXPECT_TRUE(main().isVisible());
}

TEST_F(Shell, AMetadataDatabaseThatCannotBeOpenedLeavesTheProgramRunning) {
  writeList("Нет базы|" + (dir.path() / "missing.fdb").string() + "|Да");
  start([](TfmPasswKlonar& d) {
    d.edUser()->setText("SYSDBA");
    d.bbOk()->click();
  });
  // The refusal, then the set-up of the data folder offered (and answered "Нет").
  ASSERT_EQ(prompter.shown().size(), 2u);
  EXPECT_NE(prompter.shown()[0].find("\rВозможно, имя пользователя или пароль не правильный."),
            std::string::npos);
  EXPECT_EQ(prompter.shown()[1], "yesno: " + std::string(FirstStart::kQuestion));
  EXPECT_TRUE(main().isVisible());
  EXPECT_FALSE(shell->session().dmKlonarConn->cnKlonar().isOpen());
  // "Войти под другим именем" opens the login again; only the start offers the set-up.
  main().action("acLogin")->trigger();
  EXPECT_EQ(logins, 2);
  EXPECT_EQ(prompter.shown().size(), 3u);
}

TEST_F(Shell, LoggingInConnectsAndMakesTheActionModuleOnce) {
  test::TempDatabase meta{MetadataSchema::statements()};
  writeList("Метаданные|" + meta.path() + "|Да|" + dir.path().string());
  start([](TfmPasswKlonar& d) {
    d.edUser()->setText("sysdba");
    d.bbOk()->click();
  });
  EXPECT_TRUE(prompter.shown().empty()) << prompter.shown()[0];
  EXPECT_TRUE(shell->session().dmKlonarConn->cnKlonar().isOpen());
  EXPECT_EQ(shell->session().UserProg.DBUserName, "SYSDBA");
  EXPECT_EQ(shell->session().DBInfo.RootPath, dir.path().string());
  TdmKlonars* dm = shell->dmKlonars();
  ASSERT_NE(dm, nullptr);
  EXPECT_FALSE(dm->action("acKlonarGenBD")->isEnabled());
  QAction* gen = main().action("acMenuGenBD");
  EXPECT_FALSE(gen->isEnabled());
  main().action("acLogin")->trigger();
  EXPECT_EQ(shell->dmKlonars(), dm);
  // A command registered later enables its menu entry at once and runs from it; a command
  // disabled disables its entry.
  int runs = 0;
  dm->setCommand("acKlonarGenBD", [&runs] { ++runs; });
  EXPECT_TRUE(gen->isEnabled());
  gen->trigger();
  EXPECT_EQ(runs, 1);
  dm->action("acKlonarGenBD")->setEnabled(false);
  EXPECT_FALSE(gen->isEnabled());
}

// A new login closes the windows over the old metadata database once their edits are
// posted, and forgets the selected installation project, so nothing goes on showing or
// writing the old rows. A window whose edit the server refuses stays, with the old login.
TEST_F(Shell, ANewLoginClosesTheOldDatabasesWindowsAfterPostingTheirEdits) {
  test::TempDatabase first{MetadataSchema::statements()};
  test::TempDatabase second{MetadataSchema::statements()};
  first.execute({"insert into PROJECT (PROJECTID, NAMEPROJECT) values (1, 'Первый')"});
  second.execute({"insert into PROJECT (PROJECTID, NAMEPROJECT) values (1, 'Второй')",
                  "insert into PROJECT (PROJECTID, NAMEPROJECT) values (2, 'Третий')"});
  test::TempDatabase settings{SettingsSchema::statements()};
  auto entry = [&](const char* name, const test::TempDatabase& db) {
    writeList(std::string(name) + "|" + db.path() + "|Да|||" + settings.path());
  };
  entry("Первая", first);
  // The installation part, which keeps the selected project.
  commandInstallers.push_back(&designer::ui::SetupCommands::install);
  start([](TfmPasswKlonar& d) {
    d.edUser()->setText("SYSDBA");
    d.bbOk()->click();
  });
  auto browse = [this] {
    auto* w = framework::ui::TMDIChild::Create<framework::ui::TfmChildEhBrows>(main().workspace());
    w->iqBrows().setConnection(&shell->session().dmKlonarConn->cnKlonar());
    w->iqBrows().setCommandText("select PROJECTID, NAMEPROJECT from PROJECT");
    w->openGrid();
    return w;
  };
  auto* w = browse();
  auto* calendar = framework::ui::TMDIChild::Create<framework::ui::TfmCalendar>(main().workspace());
  w->iqBrows().edit();
  w->iqBrows().field("NAMEPROJECT").setText("Изменён");
  designer::SetupProjects& setup =
      shell->dmKlonars()->service<designer::InstallerBuilder>()->dmSetup();
  setup.openProjects();

  entry("Вторая", second);
  main().action("acLogin")->trigger();
  QApplication::processEvents();
  EXPECT_EQ(framework::ui::TMDIChild::documentWindows(main().workspace()),
            std::vector<framework::ui::TMDIChild*>{calendar});
  EXPECT_EQ(first.scalar("select NAMEPROJECT from PROJECT where PROJECTID = 1"), "Изменён");
  EXPECT_EQ(shell->session().DBInfo.PathDB, second.path());
  EXPECT_FALSE(setup.projectSelected());
  EXPECT_TRUE(prompter.shown().empty()) << prompter.shown()[0];

  w = browse();
  EXPECT_EQ(w->iqBrows().field("NAMEPROJECT").asText(), "Второй");
  w->iqBrows().edit();
  w->iqBrows().field("PROJECTID").setInt(2);
  entry("Первая", first);
  main().action("acLogin")->trigger();
  QApplication::processEvents();
  EXPECT_EQ(framework::ui::TMDIChild::documentWindows(main().workspace()).size(), 2u);
  EXPECT_EQ(shell->session().DBInfo.PathDB, second.path());
  ASSERT_EQ(prompter.shown().size(), 2u);  // the refusal, then why the login did not happen
  EXPECT_EQ(prompter.shown()[1].rfind("message: Вход под другим именем не выполнен", 0), 0u)
      << prompter.shown()[1];
  EXPECT_EQ(logins, 3);
}

// The desktop settings show their colours as swatches with Russian names; what is stored
// keeps its own form.
TEST_F(Shell, TheDesktopDialogNamesItsColoursAndKeepsTheirStoredForm) {
  DesktopSettings settings;
  TfmSet_Desktop dialog(settings, {});
  EXPECT_EQ(dialog.bbColor()->text(), "Тёмно-серый");
  EXPECT_EQ(dialog.bbBeginColor()->text(), "Синий");
  EXPECT_EQ(dialog.bbEndColor()->text(), "Чёрный");
  for (QPushButton* b : {dialog.bbColor(), dialog.bbBeginColor(), dialog.bbEndColor()})
    EXPECT_FALSE(b->icon().isNull()) << b->text().toStdString();
  EXPECT_EQ(dialog.bbBeginColor()->accessibleName(), "Начальный цвет");
  dialog.setColor(0xFF0000);
  DesktopSettings chosen = dialog.result();
  EXPECT_EQ(chosen.Color, 0xFF0000u);
  EXPECT_EQ(chosen.BeginColor, "clBlue");
  EXPECT_EQ(chosen.EndColor, "clBlack");
  EXPECT_EQ(dialog.bbColor()->text(), "Синий");
}

TEST_F(Shell, TheListDialogKeepsOneDefaultAndSavesEveryNamedEntry) {
  writeList("Первая|a.fdb|Да");
  {
    std::ofstream add(paths.listFile, std::ios::app | std::ios::binary);
    add << text::toCp1251("Вторая|b.fdb|Нет\r\n");
  }
  TfmDataBases list(prompter, fs, fs.profile(), paths.listFile);
  ASSERT_EQ(list.model().rowCount(), 2);
  // A path field shows a path of some folders whole.
  list.show();
  QLineEdit* path = list.edit(DatabaseListModel::kPathDB);
  EXPECT_GE(path->width(),
            path->fontMetrics().horizontalAdvance("/home/user/klonar/databases/klonar.fdb") + 8);
  EXPECT_TRUE(list.cbDefault()->isChecked());
  list.grid()->setCurrentCell(1, 0);
  EXPECT_EQ(list.edit(DatabaseListModel::kPathDB)->text(), "b.fdb");
  list.cbDefault()->click();
  list.button("Копия")->click();
  list.button("Сохранить")->click();
  EXPECT_EQ(text::fromCp1251(readFile(paths.listFile)),
            "Первая|a.fdb|Нет||||||||||\r\nВторая|b.fdb|Да||||||||||\r\n"
            "Вторая|b.fdb|Нет||||||||||\r\n");
}

// "Создать базу..." makes the metadata database and the settings store at the path offered
// (the entry's own, while it names no file) and puts both into the entry; an empty list
// gets a new default entry. A path that exists is refused in an error box and the dialog
// stays open.
TEST_F(Shell, TheListDialogCreatesADatabaseAndFillsTheEntry) {
  std::string meta = (dir.path() / "new.fdb").string();
  writeList("Новая|" + meta + "|Нет");
  TfmDataBases list(prompter, fs, fs.profile(), paths.listFile);
  list.setLogin("SYSDBA", "secret");
  ASSERT_NE(list.button("Создать базу..."), nullptr);
  std::string offered, settings, user, password;
  bool stayedOpen = false;
  list.showNewDatabase = [&](QDialog& d) {
    auto& dialog = static_cast<TfmNewMetadata&>(d);
    offered = dialog.edMetadata()->text().toStdString();
    settings = dialog.edSettings()->text().toStdString();
    user = dialog.edUser()->text().toStdString();
    password = dialog.edPassword()->text().toStdString();
    dialog.edSettings()->setText(QString::fromStdString(meta));  // the same file: refused
    dialog.bbCreate()->click();
    stayedOpen = dialog.result() != QDialog::Accepted;
    dialog.edSettings()->setText(QString::fromStdString(settings));
    dialog.bbCreate()->click();
  };
  list.button("Создать базу...")->click();
  EXPECT_EQ(offered, meta);
  EXPECT_EQ(settings, (dir.path() / "new_ini.fdb").string());
  EXPECT_EQ(user + "/" + password, "SYSDBA/secret");
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.shown()[0].rfind("error: FileError: ", 0), 0u) << prompter.shown()[0];
  EXPECT_TRUE(std::filesystem::exists(meta));
  EXPECT_TRUE(std::filesystem::exists(settings));
  EXPECT_EQ(list.edit(DatabaseListModel::kIniDataBase)->text().toStdString(), settings);
  EXPECT_TRUE(list.cbDefault()->isChecked());  // no entry was the default
  list.button("Сохранить")->click();
  EXPECT_EQ(text::fromCp1251(readFile(paths.listFile)),
            "Новая|" + meta + "|Да|||" + settings + "|||||||\r\n");

  // Without entries, a new one named after the file; the offer beside the list is taken.
  std::filesystem::remove(paths.listFile);
  prompter.clearShown();
  TfmDataBases empty(prompter, fs, fs.profile(), paths.listFile);
  empty.showNewDatabase = [&](QDialog& d) {
    auto& dialog = static_cast<TfmNewMetadata&>(d);
    offered = dialog.edMetadata()->text().toStdString();
    dialog.edMetadata()->setText(QString::fromStdString((dir.path() / "second.fdb").string()));
    dialog.cbSettings()->setChecked(false);
    dialog.bbCreate()->click();
  };
  empty.button("Создать базу...")->click();
  EXPECT_EQ(offered, (dir.path() / "klonar.fdb").string());
  ASSERT_EQ(empty.model().rowCount(), 1);
  EXPECT_EQ(empty.edit(DatabaseListModel::kNameDB)->text(), "second");
  EXPECT_EQ(empty.edit(DatabaseListModel::kPathDB)->text().toStdString(),
            (dir.path() / "second.fdb").string());
  EXPECT_EQ(empty.edit(DatabaseListModel::kIniDataBase)->text(), "");
  EXPECT_TRUE(empty.cbDefault()->isChecked());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "second_ini.fdb"));
}

}  // namespace

#include "ShellTest.moc"
