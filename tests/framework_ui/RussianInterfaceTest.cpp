#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

#include "framework/ui/RussianInterface.h"
#include "framework_ui/UiTestSupport.h"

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

}  // namespace
