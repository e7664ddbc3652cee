#include "designer/ui/TfmGeneralInfo_Setup.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "db/DataSet.h"
#include "designer/SetupProjects.h"
#include "designer/ui/DBEdit.h"
#include "designer/ui/ErrorHooks.h"
#include "framework/ui/Guard.h"
#include "framework/ui/UiServices.h"

namespace klonar::designer::ui {

using framework::ui::guarded;
using framework::ui::uiPrompter;

TfmGeneralInfo_Setup::TfmGeneralInfo_Setup(SetupProjects& setup) : setup_(setup) {
  setWindowTitle("Основная информация");
  pcMain_ = new QTabWidget(this);
  addPage(
      "Основное",
      {{"Название проекта", "PRODUCTNAME"}, {"Версия", "PRODUCTVERSION"}, {"Подпись", "SUBJECT"}});
  addPage("Папки", {{"Каталог по умолчанию", "DEFAULTINSTALLDIR"},
                    {"Размещение инсталляции", "INSTALLLOCATION"}});
  addPage("Авторство", {{"Автор", "AUTHOR"}});
  addPage("Тех-поддержка", {{"Сайт разработчика", "PUBLISHERURL"},
                            {"URL Обновления", "PRODUCTUPDATEURL"},
                            {"Контакт", "SUPPORTCONTACT"},
                            {"Internet-страница для поддержки", "SUPPORTURL"},
                            {"Телефон", "SUPPORTPHONENUMBER"},
                            {"ICQ", "SUPPORTICQ"},
                            {"E-MAIL", "SUPPORTEMAIL"}});
  bbOk_ = new QPushButton("Выбрать", this);
  bbCancel_ = new QPushButton("Отмена", this);
  bbOk_->setDefault(true);
  connect(bbOk_, &QPushButton::clicked, this, &TfmGeneralInfo_Setup::accept);
  connect(bbCancel_, &QPushButton::clicked, this, &TfmGeneralInfo_Setup::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bbOk_);
  buttons->addWidget(bbCancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pcMain_);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

TfmGeneralInfo_Setup::~TfmGeneralInfo_Setup() {
  // The edits follow the shared dataset; they go before the window's reference to it.
  for (DBEdit* e : edits_)
    delete e;
}

void TfmGeneralInfo_Setup::addPage(const char* title,
                                   const std::vector<std::pair<const char*, const char*>>& fields) {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  for (const auto& [label, field] : fields) {
    auto* edit = new DBEdit(setup_.generalInfo(), field, page);
    edit->setMinimumWidth(320);
    connect(edit, &QLineEdit::textEdited, this, [this] { typed_ = true; });
    auto* caption = new QLabel(label, page);
    caption->setBuddy(edit);
    form->addRow(caption, edit);
    edits_.push_back(edit);
  }
  pcMain_->addTab(page, title);
}

void TfmGeneralInfo_Setup::OpenData() {
  TMDIChild::OpenData();
  hooks_ = std::make_unique<ErrorHooks>(setup_.generalInfo(), *this);
  // Closing posts what was typed; a new row nobody typed into is not stored.
  editsDataSet(setup_.generalInfo(), [this] {
    db::DataSet& info = setup_.generalInfo();
    if (info.state() == db::DataSet::State::Insert && !typed_) {
      info.cancel();
      return true;
    }
    return guarded(uiPrompter(), [&] { info.checkBrowseMode(); });
  });
  setup_.openGeneralInfo();
  if (setup_.generalInfo().isEmpty()) setup_.generalInfo().append();
}

void TfmGeneralInfo_Setup::accept() {
  db::DataSet& info = setup_.generalInfo();
  if (!guarded(uiPrompter(), [&] { info.checkBrowseMode(); })) return;
  if (QWidget* frame = subWindow())
    frame->close();
  else
    close();
}

void TfmGeneralInfo_Setup::reject() {
  db::DataSet& info = setup_.generalInfo();
  if (info.isActive()) info.cancel();
  if (QWidget* frame = subWindow())
    frame->close();
  else
    close();
}

void TfmGeneralInfo_Setup::changeEvent(QEvent* event) {
  TMDIChild::changeEvent(event);
  // A fixed-size window: its frame in the workspace has no maximise button.
  if (event->type() == QEvent::ParentChange)
    if (QMdiSubWindow* frame = subWindow())
      frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                            Qt::WindowCloseButtonHint);
}

}  // namespace klonar::designer::ui
