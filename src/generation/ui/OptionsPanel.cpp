#include "generation/ui/OptionsPanel.h"

#include <QCheckBox>
#include <QGridLayout>

#include "generation/GenerationOptions.h"

namespace klonar::generation::ui {

namespace {
constexpr int kColumns = 3;
}

OptionsPanel::OptionsPanel(GenerationOptions& options, QWidget* parent)
    : QWidget(parent), options_(options) {
  setObjectName("paOptions");
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->setVerticalSpacing(2);
  int shown = 0;
  for (const GenerationOptions::Info& info : GenerationOptions::all()) {
    auto* box = new QCheckBox(QString::fromUtf8(info.caption), this);
    box->setObjectName(info.name);
    boxes_.push_back(box);
    bool GenerationOptions::*member = info.member;
    connect(box, &QCheckBox::toggled, this, [this, member](bool on) { options_.*member = on; });
    if (std::string_view(info.name) == "cbDelPrimaryKey") {
      box->hide();
      continue;
    }
    layout->addWidget(box, shown / kColumns, shown % kColumns);
    ++shown;
  }
  refresh();
}

void OptionsPanel::refresh() {
  const auto& all = GenerationOptions::all();
  for (size_t i = 0; i < all.size(); ++i)
    boxes_[i]->setChecked(options_.*(all[i].member));
}

QCheckBox* OptionsPanel::box(const char* name) const {
  for (QCheckBox* b : boxes_)
    if (b->objectName() == name) return b;
  return nullptr;
}

}  // namespace klonar::generation::ui
