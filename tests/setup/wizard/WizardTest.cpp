#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <deque>

#include "base/Text.h"
#include "framework/ui/TfmLog.h"
#include "setup/SetupSandbox.h"
#include "setup/wizard/QtSetupForms.h"
#include "setup/wizard/QtSetupLogWindow.h"
#include "setup/wizard/SetupProgram.h"
#include "setup/wizard/TfmDirectorySetups.h"
#include "setup/wizard/TfmEnd_Setups.h"
#include "setup/wizard/TfmIniFiles_List.h"
#include "setup/wizard/TfmSetup_Hello.h"
#include "setup/wizard/TfmTypesSetups.h"
#include "setup/wizard/TfmUserSetups.h"
#include "setup/wizard/TfmViewCopyDatas.h"
#include "setup/wizard/WizardGrid.h"

using namespace klonar;
using namespace klonar::setup;
using namespace klonar::setup::test;
using namespace klonar::setup::wizard;

namespace {

QApplication& app() {
  static int argc = 1;
  static char name[] = "setup_wizard_tests";
  static char* argv[] = {name, nullptr};
  // Never destroyed: Qt's own globals are gone by the time static objects are.
  static QApplication* a = new QApplication(argc, argv);
  return *a;
}

// The title the window system shows: Qt appends " — " and the application's display name
// to every window title once a program has set that name (the application's name is the
// display name only while none is set).
QString shownTitle(const QWidget& w) {
  QString name = QCoreApplication::applicationName();
  QCoreApplication::setApplicationName(name + "?");
  bool displayNameSet = QGuiApplication::applicationDisplayName() != name + "?";
  QCoreApplication::setApplicationName(name);
  return displayNameSet ? w.windowTitle() + " — " + QGuiApplication::applicationDisplayName()
                        : w.windowTitle();
}

// Acts on each modal window as it appears, one action per window, and records the
// windows' captions.
class ModalDriver {
 public:
  using Action = std::function<void(QWidget*)>;
  ModalDriver() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    timer_.start(5);
  }
  void then(Action a) { actions_.push_back(std::move(a)); }
  // Forgets the captions and the actions left.
  void reset() {
    actions_.clear();
    captions_.clear();
  }
  const std::vector<std::string>& captions() const { return captions_; }
  bool done() const { return actions_.empty(); }

 private:
  void tick() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || (!last_.isNull() && last_ == w) || !w->isVisible()) return;
    last_ = w;
    captions_.push_back(w->windowTitle().toStdString());
    if (actions_.empty()) {
      ADD_FAILURE() << "no action for " << captions_.back();
      w->close();
      return;
    }
    Action a = std::move(actions_.front());
    actions_.pop_front();
    a(w);
  }
  QTimer timer_;
  QPointer<QWidget> last_;
  std::deque<Action> actions_;
  std::vector<std::string> captions_;
};

template <typename T>
T* child(QWidget* w, const char* name) {
  T* c = w->findChild<T*>(name);
  EXPECT_TRUE(c) << name << " in " << w->windowTitle().toStdString();
  return c;
}

ModalDriver::Action click(const char* button) {
  return [button](QWidget* w) {
    if (auto* b = child<QAbstractButton>(w, button)) b->click();
  };
}
ModalDriver::Action next() {
  return click("btnNext");
}
ModalDriver::Action back() {
  return click("btnBack");
}
ModalDriver::Action chooseType(int type) {
  return [type](QWidget* w) {
    child<QRadioButton>(w, QStringLiteral("rbType%1").arg(type).toUtf8().constData())->click();
    child<QPushButton>(w, "btnNext")->click();
  };
}
ModalDriver::Action continueLog() {
  return [](QWidget* w) {
    auto* log = qobject_cast<framework::ui::TfmLog*>(w);
    ASSERT_TRUE(log);
    EXPECT_FALSE(log->paButtonModal()->isHidden());
    // In the middle of the screen, where the pages were.
    QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE((log->geometry().center() - middle).manhattanLength(), 2);
    log->bbNext()->click();
  };
}

const char* const kHello = "Начало установки программы";
const char* const kDirs = "Каталоги установки";
const char* const kTypes = "Типы установки";
const char* const kUser = "Пользовательская установка";
const char* const kSummary = "Просмотр копируемых данных";
const char* const kLog = "Процесс";
const char* const kEnd = "Завершение установки";

std::vector<std::string> script(const std::string& dialogs) {
  std::vector<std::string> s{"[General Information]",    "AppName=Учёт",
                             "AppVersion=2.1",           "AppCopyright=(c) Ромашка",
                             "DefaultCatalogName=Uchet", "[Dialogs]"};
  for (char d : dialogs)
    s.push_back(std::string("DialogsID=") + d);
  std::vector<std::string> rest{"[DirectoryInst]",
                                "ValueName={INSTALLDIR}",
                                "LabelNameDir=Программа",
                                "DirectoryName={INSTALLDIR}",
                                "IsFile=N",
                                "ValueName={DB}",
                                "LabelNameDir=База",
                                "DirectoryName={INSTALLDIR}\\base.gdb",
                                "Ext=gdb",
                                "IsFile=Y",
                                "[Groups]",
                                "GroupID=1",
                                "GrouName=Программа",
                                "TypecalSetup=Y",
                                "MinimalSetup=Y",
                                "GroupID=2",
                                "GrouName=Примеры",
                                "TypecalSetup=N",
                                "MinimalSetup=N",
                                "[Files]",
                                "Source=Files\\prog.exe",
                                "DestDir={INSTALLDIR}\\",
                                "GroupID=1",
                                "TypeFile=Y",
                                "Source=Files\\demo.db",
                                "DestDir={INSTALLDIR}\\",
                                "GroupID=2",
                                "TypeFile=Y"};
  s.insert(s.end(), rest.begin(), rest.end());
  return s;
}

class Wizard : public ::testing::Test {
 protected:
  void SetUp() override {
    app();
    box.formsOverride = &forms;
    box.logWindowOverride = [] { return std::make_unique<QtSetupLogWindow>(); };
    box.write("C:\\Setup\\Install\\Uchet\\Files\\prog.exe", "program");
    box.write("C:\\Setup\\Install\\Uchet\\Files\\demo.db", "demo");
  }
  // Runs the wizard over a script with these pages; false when it ended by an abort.
  bool runWizard(const std::string& dialogs) {
    box.script(script(dialogs));
    try {
      box.newEngine().run();
    } catch (const Abort&) {
      return false;
    }
    return true;
  }
  bool installed() { return box.fs.exists("C:\\Uchet\\prog.iu"); }

  struct AppFirst {
    AppFirst() { app(); }
  } appFirst_;  // the timers of the driver need the application
  SetupSandbox box;
  QtSetupForms forms;
  ModalDriver driver;
};

}  // namespace

TEST_F(Wizard, AllPagesForwardBackAndForwardAgain) {
  driver.then(next());          // greeting
  driver.then(next());          // directories
  driver.then(chooseType(4));   // user-defined
  driver.then(next());          // user groups
  driver.then(back());          // summary: back to the user page
  driver.then(back());          // user page: back to the type page
  driver.then([](QWidget* w) {  // the type chosen before is preselected
    EXPECT_TRUE(child<QRadioButton>(w, "rbType4")->isChecked());
    chooseType(1)(w);
  });
  driver.then(next());  // summary
  driver.then(continueLog());
  driver.then([](QWidget* w) {
    EXPECT_TRUE(child<QRadioButton>(w, "rbLater")->isChecked());
    child<QPushButton>(w, "btnNext")->click();
  });
  EXPECT_TRUE(runWizard("1679"));
  EXPECT_EQ(driver.captions(), (std::vector<std::string>{kHello, kDirs, kTypes, kUser, kSummary,
                                                         kUser, kTypes, kSummary, kLog, kEnd}));
  EXPECT_TRUE(installed());
  EXPECT_EQ(box.read("C:\\Uchet\\demo.db"), "demo");
  EXPECT_EQ(box.restart.requests(), 0);
  EXPECT_TRUE(driver.done());
}

TEST_F(Wizard, BackOnTheFirstShownPageEndsWithoutInstalling) {
  struct Case {
    const char* dialogs;
    std::vector<ModalDriver::Action> actions;
    std::vector<std::string> captions;
  } cases[] = {
      {"679", {back()}, {kDirs}},
      {"9", {back()}, {kSummary}},
      {"79", {next(), back(), back()}, {kTypes, kSummary, kTypes}},
      {"16",
       {next(), [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); },  // Esc = back
        click("bbExitSetup")},
       {kHello, kDirs, kHello}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.dialogs);
    driver.reset();
    for (auto& a : c.actions)
      driver.then(a);
    bool ended = runWizard(c.dialogs);
    EXPECT_EQ(driver.captions(), c.captions);
    EXPECT_EQ(ended, std::string(c.dialogs) != "16");  // the abort ends by Abort
    EXPECT_FALSE(installed());
    EXPECT_FALSE(box.fs.exists("C:\\Uchet"));
  }
}

// "Перезагружусь позже" is preselected; "Перезагрузиться" asks once more (the question goes
// through the sandbox's prompter) and only "Да" there restarts. Closing the end page by its
// title bar restarts nothing.
TEST_F(Wizard, TheRestartIsAskedForOnlyWithPerezagruzitsyaAndConfirmed) {
  const ModalDriver::Action restart = [](QWidget* w) {
    EXPECT_TRUE(child<QRadioButton>(w, "rbLater")->isChecked());
    child<QRadioButton>(w, "rbRestart")->click();
    child<QPushButton>(w, "btnNext")->click();
  };
  const std::vector<std::string> asked{
      "yesno: Перезагрузить компьютер сейчас?\rНесохранённые данные других программ будут "
      "потеряны."};
  struct Case {
    const char* what;
    ModalDriver::Action end;
    framework::Answer answer;
    int requests;
    std::vector<std::string> shown;
  } cases[] = {
      {"restart, yes", restart, framework::Answer::Yes, 1, asked},
      {"restart, no", restart, framework::Answer::No, 0, asked},
      {"title-bar close", [](QWidget* w) { w->close(); }, framework::Answer::Yes, 0, {}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    box.restart = platform::FakeRestart();
    box.prompter.clearShown();
    box.prompter.queueAnswer(c.answer);
    driver.reset();
    driver.then(next());  // directories
    driver.then(next());  // types
    driver.then(continueLog());
    driver.then(c.end);
    EXPECT_TRUE(runWizard("67"));
    EXPECT_EQ(box.restart.requests(), c.requests);
    EXPECT_EQ(box.prompter.shown(), c.shown);
    EXPECT_TRUE(driver.done());
  }
}

TEST_F(Wizard, ClearedGroupMarksLeaveTheSummaryAndSurviveGoingBack) {
  driver.then(next());
  driver.then(chooseType(4));
  driver.then([](QWidget* w) {
    auto* grid = child<WizardGrid>(w, "deBrows");
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "Название группы");
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "Устанавливать");
    EXPECT_EQ(grid->columnWidth(0), 325);
    EXPECT_EQ(grid->columnWidth(1), 93);
    QModelIndex mark = grid->model()->index(1, 1);
    EXPECT_EQ(mark.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    grid->model()->setData(mark, Qt::Unchecked, Qt::CheckStateRole);
    child<QPushButton>(w, "btnNext")->click();
  });
  driver.then([](QWidget* w) {
    QString text = child<QPlainTextEdit>(w, "meInfo")->toPlainText();
    EXPECT_TRUE(text.contains("prog.exe"));
    EXPECT_FALSE(text.contains("demo.db"));
    EXPECT_FALSE(text.contains("Всего"));
    EXPECT_EQ(child<QLabel>(w, "lbTotal")->text(), QStringLiteral("Всего 1 файлов."));
    child<QPushButton>(w, "btnBack")->click();
  });
  driver.then([](QWidget* w) {
    auto* grid = child<WizardGrid>(w, "deBrows");
    EXPECT_EQ(grid->model()->index(1, 1).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    child<QPushButton>(w, "bbExitSetup")->click();
  });
  EXPECT_FALSE(runWizard("679"));
}

// However long the copy list, the count below it is in sight without scrolling.
TEST_F(Wizard, TheSummaryCountIsInSightBelowALongList) {
  box.script(script("9"));
  SetupEngine& e = box.load();
  EngineTables::open(e.tables().mtSetupInfo);
  for (int i = 0; i < 40; ++i) {
    e.tables().mtSetupInfo.append();
    e.tables().mtSetupInfo.field("FileFrom").setText("C:\\Setup\\f" + std::to_string(i));
    e.tables().mtSetupInfo.field("FileTo").setText("c:\\Uchet\\f" + std::to_string(i));
    e.tables().mtSetupInfo.field("IsFile").setText("Y");
    e.tables().mtSetupInfo.post();
  }
  TfmViewCopyDatas page(e);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  QLabel* total = page.lbTotal();
  EXPECT_EQ(total->text(), QStringLiteral("Всего 40 файлов."));
  EXPECT_TRUE(total->isVisible());
  EXPECT_TRUE(page.rect().contains(QRect(total->mapTo(&page, QPoint(0, 0)), total->size())));
  EXPECT_GT(page.meInfo()->verticalScrollBar()->maximum(), 0);  // the list itself scrolls
  EXPECT_TRUE(page.meInfo()->toPlainText().endsWith(QStringLiteral("в c:\\Uchet\\f39")));
  page.hide();
}

TEST_F(Wizard, PagesHaveTheirCaptionsSizesAndTexts) {
  box.script(script("1"));
  SetupEngine& e = box.load();
  {
    TfmSetup_Hello page(e);
    EXPECT_EQ(page.size(), QSize(446, 249));
    EXPECT_EQ(page.rlPrompt()->text(), QStringLiteral("Учёт\nверсия 2.1"));
    EXPECT_TRUE(page.rlPrompt()->font().bold());
    EXPECT_EQ(page.rlPrompt()->font().pixelSize(), 24);
    EXPECT_EQ(page.lbCopyright()->text(), QStringLiteral("(c) Ромашка"));
    EXPECT_EQ(page.btnBack(), nullptr);
    EXPECT_EQ(page.btnNext()->toolTip(),
              QStringLiteral("Для продолжения \nустановки\nнажмите далее"));
    EXPECT_EQ(page.font().pointSize(), 8);
  }
  SetupEngine::Product blankVersion = e.product();
  blankVersion.AppVersion = "  ";
  EXPECT_EQ(TfmSetup_Hello::promptText(blankVersion), "Учёт\r");
  {
    TfmTypesSetups page(e);
    EXPECT_EQ(page.size(), QSize(426, 176));
    EXPECT_TRUE(page.button(SetupType::Maximal)->isChecked());  // none chosen yet: maximal
    EXPECT_EQ(page.button(SetupType::Custom)->text(), QStringLiteral("Пользовательская установка"));
    EXPECT_TRUE(page.findChild<QLabel*>()->text().startsWith("Устанавливаются все компоненты"));
  }
  {
    TfmEnd_Setups page;
    EXPECT_EQ(page.size(), QSize(218, 76));
    EXPECT_EQ(page.windowTitle(), QString(kEnd));
  }
  // The program's start: each page's title is its caption alone.
  setUpApplication();
  EXPECT_EQ(QApplication::applicationName(), QStringLiteral("Программа установки"));
  {
    TfmSetup_Hello hello(e);
    TfmTypesSetups types(e);
    TfmEnd_Setups end;
    EXPECT_EQ(shownTitle(hello), QStringLiteral("Начало установки программы"));
    EXPECT_EQ(shownTitle(types), QStringLiteral("Типы установки"));
    EXPECT_EQ(shownTitle(end), QString(kEnd));
    // The buttons leave room around their texts.
    types.show();
    for (QPushButton* b : {types.btnBack(), types.btnNext(), types.bbExitSetup()}) {
      QString text = b->text().remove('&');
      EXPECT_GE(b->width() - b->fontMetrics().horizontalAdvance(text), 24) << text.toStdString();
    }
  }
  {
    TfmIniFiles_List chooser({"a.isr", "b.isr"});
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Файл установки"));
    QTimer::singleShot(0, &chooser, [&] {
      QListWidgetItem* b = chooser.flbFiles()->item(1);
      chooser.flbFiles()->setCurrentItem(b);
      emit chooser.flbFiles()->itemDoubleClicked(b);
    });
    EXPECT_EQ(chooser.choose(), "b.isr");
  }
}

// The directory page's grid: its columns, the current row in aqua, the edit button and
// the confirmation that recomputes a derived entry.
TEST_F(Wizard, TheDirectoryGridConfirmsEditsAndOffersTheRightChooser) {
  auto s = script("6");
  s.insert(s.end(),
           {"[DirectoryInst]", "ValueName={INSTALLDIR}", "LabelNameDir=Программа",
            "DirectoryName={INSTALLDIR}", "IsFile=N", "ValueName={DB}", "LabelNameDir=База",
            "DirectoryName={INSTALLDIR}\\base.gdb", "Ext=gdb", "IsFile=Y", "ValueName={DOC}",
            "LabelNameDir=Документы", "DirectoryName={INSTALLDIR}\\Doc", "IsFile="});
  // Choosers that say which one was offered.
  struct Recording : framework::ScriptedPrompter {
    std::vector<std::string> offered;
    std::optional<framework::ChosenFile> chooseOpenFile(const framework::FileChoice& c) override {
      offered.push_back("file " + c.filter + " " + c.defaultExtension + " " + c.initialPath);
      return ScriptedPrompter::chooseOpenFile(c);
    }
    std::optional<std::string> chooseFolder(std::string_view initial,
                                            std::string_view title) override {
      offered.push_back("folder " + std::string(title) + " " + std::string(initial));
      return ScriptedPrompter::chooseFolder(initial, title);
    }
  } recording;
  box.prompterOverride = &recording;
  box.script(s);
  SetupEngine& e = box.load();
  e.findSystemFolders();
  e.recomputeDirectories();
  e.fillDirectoryDefaults();
  e.applyDefaultsToGrid();
  e.tables().mtDirInst.first();

  TfmDirectorySetups page(e);
  EXPECT_EQ(page.size(), QSize(448, 363));
  WizardGrid* grid = page.deBrows();
  EXPECT_TRUE(grid->horizontalHeader()->isHidden());
  EXPECT_EQ(grid->columnColor(0), QColor(255, 255, 196));
  EXPECT_TRUE(grid->hasEditButton(1));
  EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_TRUE(grid->model()->flags(grid->model()->index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_EQ(grid->model()->index(1, 1).data().toString(), "c:\\Uchet\\base.gdb");

  page.show();
  page.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
  // The label column stays in place: the path column fills the rest, a long path is shown
  // shortened in its middle (whole in its tip), and nothing scrolls sideways.
  EXPECT_EQ(grid->columnWidth(0), 200);
  EXPECT_EQ(grid->columnWidth(0) + grid->columnWidth(1), grid->viewport()->width());
  e.tables().mtDirInst.first();
  e.tables().mtDirInst.edit();
  const std::string longPath = "C:\\" + std::string(120, 'x') + "\\Uchet";
  e.tables().mtDirInst.field("RealPath").setText(longPath);
  e.tables().mtDirInst.post();
  grid->horizontalHeader()->resizeSection(1, 600);  // as a person drags the column wider
  grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
  EXPECT_EQ(grid->columnViewportPosition(0), 0);
  EXPECT_EQ(grid->model()->index(0, 1).data(Qt::ToolTipRole).toString().toStdString(), longPath);
  e.tables().mtDirInst.edit();
  e.tables().mtDirInst.field("RealPath").setText("c:\\Uchet");
  e.tables().mtDirInst.post();
  grid->setFocus();
  grid->setCurrentIndex(grid->model()->index(1, 1));
  EXPECT_EQ(fieldText(e.tables().mtDirInst, "ValueName"), "{DB}");  // the cursor follows the grid
  EXPECT_EQ(grid->cellBackground(grid->model()->index(1, 0)), WizardGrid::currentRowColor());
  EXPECT_NE(grid->cellBackground(grid->model()->index(1, 1)), WizardGrid::currentRowColor());
  EXPECT_NE(grid->cellBackground(grid->model()->index(0, 1)), WizardGrid::currentRowColor());
  QImage shot = grid->viewport()->grab().toImage();
  QRect cell = grid->visualRect(grid->model()->index(1, 0));
  EXPECT_EQ(shot.pixelColor(cell.center() + QPoint(cell.width() / 3, 0)),
            WizardGrid::currentRowColor());

  // The edit button: the open-file dialog for a file entry, the folder chooser otherwise;
  // the entry is confirmed either way.
  recording.queuePath("D:\\Base\\b.gdb");
  page.editButtonClicked();
  EXPECT_EQ(fieldText(e.tables().mtDirInst, "RealPath"), "D:\\Base\\b.gdb");
  EXPECT_EQ(e.expand("{DB}"), "D:\\Base\\b.gdb");
  grid->setCurrentIndex(grid->model()->index(2, 1));
  page.editButtonClicked();  // cancelled
  EXPECT_EQ(recording.offered,
            (std::vector<std::string>{"file Interbase|*.gdb|Все файлы|*.* gdb c:\\Uchet\\base.gdb",
                                      "folder Выберите каталог c:\\Uchet\\Doc"}));
  EXPECT_EQ(fieldText(e.tables().mtDirInst, "ValueName"), "{DOC}");

  // Typing a new folder for {INSTALLDIR} and pressing Enter confirms it: the derived entry
  // follows in the grid, and Enter moves on like Tab.
  grid->setCurrentIndex(grid->model()->index(0, 1));
  grid->edit(grid->currentIndex());
  QApplication::processEvents();
  QLineEdit* editor = grid->findChild<QLineEdit*>();
  ASSERT_TRUE(editor);
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, "D:\\Prog");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(e.expand("{INSTALLDIR}"), "D:\\Prog");
  EXPECT_EQ(grid->model()->index(2, 1).data().toString(), "D:\\Prog\\Doc");
  EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 0));
  page.hide();
}
