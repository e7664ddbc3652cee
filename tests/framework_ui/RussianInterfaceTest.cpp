#include <gtest/gtest.h>

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <fstream>

#include "framework/ui/FileDialogLook.h"
#include "framework/ui/RussianInterface.h"
#include "framework_ui/UiTestSupport.h"
#include "platform/TempFolder.h"

using namespace klonar;
using namespace klonar::framework::ui;

namespace {

QString plain(QString caption) {
  return caption.remove('&');
}

TEST(RussianInterface, QtsOwnButtonsAndDialogsSpeakRussian) {
  ASSERT_TRUE(RussianInterface::install(test::qtApp()));
  QMessageBox question(QMessageBox::Warning, "Удаление", "Удалить запись?",
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  EXPECT_EQ(plain(question.button(QMessageBox::Yes)->text()), "Да");
  EXPECT_EQ(plain(question.button(QMessageBox::No)->text()), "Нет");
  EXPECT_EQ(plain(question.button(QMessageBox::Cancel)->text()), "Отмена");
  QDialogButtonBox box(QDialogButtonBox::Save | QDialogButtonBox::Close);
  EXPECT_EQ(plain(box.button(QDialogButtonBox::Save)->text()), "Сохранить");
  EXPECT_EQ(plain(box.button(QDialogButtonBox::Close)->text()), "Закрыть");
  // The program's own file dialog: its labels as well.
  QFileDialog files(nullptr, "Сохранить как");
  files.setOption(QFileDialog::DontUseNativeDialog);
  auto* lookIn = files.findChild<QLabel*>("lookInLabel");
  ASSERT_NE(lookIn, nullptr);
  EXPECT_EQ(plain(lookIn->text()), "Перейти к:") << lookIn->text().toStdString();
  EXPECT_EQ(QLocale().standaloneMonthName(3), "март");
}

// Qt's file list in Russian: the type of a folder, sizes and dates in the program's locale,
// each column and the side bar's entries wide enough to be read whole.
TEST(RussianInterface, TheFileDialogListsFilesInRussianUnclipped) {
  ASSERT_TRUE(RussianInterface::install(test::qtApp()));
  platform::TempFolder dir;
  std::filesystem::create_directory(dir.path() / "Документы");
  std::ofstream(dir.path() / "klonar.ini", std::ios::binary) << std::string(43, 'x');
  QFileDialog dialog(nullptr, "Открыть", QString::fromStdString(dir.path().string()));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setViewMode(QFileDialog::Detail);
  dialog.show();
  auto* tree = dialog.findChild<QTreeView*>("treeView");
  ASSERT_NE(tree, nullptr);
  QAbstractItemModel* model = tree->model();
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(tree->rootIndex()) == 2; }, 10000));
  auto cell = [&](const QString& name, int column) {
    for (int r = 0; r < model->rowCount(tree->rootIndex()); ++r)
      if (model->index(r, 0, tree->rootIndex()).data().toString() == name)
        return model->index(r, column, tree->rootIndex()).data().toString();
    return QString("<no row>");
  };
  QDateTime modified =
      QFileInfo(QString::fromStdString((dir.path() / "klonar.ini").string())).lastModified();
  EXPECT_EQ(cell("Документы", 2), "Папка");
  EXPECT_EQ(cell("klonar.ini", 1), "43 байта");
  EXPECT_EQ(cell("klonar.ini", 3), modified.toString("dd.MM.yyyy HH:mm"));
  for (int column : {1, 2, 3})
    for (const QString& name : {QString("Документы"), QString("klonar.ini")})
      EXPECT_GE(tree->header()->sectionSize(column),
                tree->fontMetrics().horizontalAdvance(cell(name, column)) + 8)
          << column << " " << cell(name, column).toStdString();
  auto* sidebar = dialog.findChild<QListView*>("sidebar");
  ASSERT_NE(sidebar, nullptr);
  QApplication::processEvents();  // the dialog's own layout, then the widths made right
  EXPECT_GE(sidebar->viewport()->width(), sidebar->sizeHintForColumn(0));
  EXPECT_EQ(FileDialogLook::sizeText(21), "21 байт");
  EXPECT_EQ(FileDialogLook::sizeText(12), "12 байт");
  EXPECT_EQ(FileDialogLook::sizeText(1740000), "1,7 МБ");
}

}  // namespace
