#include "shell/ui/TfmMenuSetup.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "framework/ui/QtText.h"

namespace klonar::shell::ui {

using framework::ui::qs;

namespace {

constexpr int kActionRole = Qt::UserRole;
constexpr int kSeparatorRole = Qt::UserRole + 1;

QString shown(const MenuLayoutItem& item) {
  if (item.separator) return "----------";
  QString t = qs(item.caption);
  t.remove('&');
  return t;
}

void addItems(QTreeWidgetItem* parent, const std::vector<MenuLayoutItem>& items) {
  for (const MenuLayoutItem& i : items) {
    auto* node = new QTreeWidgetItem(parent, {shown(i)});
    node->setData(0, kActionRole, qs(i.action));
    node->setData(0, kSeparatorRole, i.separator);
    node->setData(0, Qt::UserRole + 2, qs(i.caption));
    node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
    node->setCheckState(0, i.visible ? Qt::Checked : Qt::Unchecked);
    addItems(node, i.items);
  }
}

std::vector<MenuLayoutItem> itemsOf(const QTreeWidgetItem* parent) {
  std::vector<MenuLayoutItem> out;
  for (int k = 0; k < parent->childCount(); ++k) {
    const QTreeWidgetItem* n = parent->child(k);
    MenuLayoutItem i;
    i.action = framework::ui::ss(n->data(0, kActionRole).toString());
    i.separator = n->data(0, kSeparatorRole).toBool();
    i.caption = framework::ui::ss(n->data(0, Qt::UserRole + 2).toString());
    i.visible = n->checkState(0) == Qt::Checked;
    i.items = itemsOf(n);
    out.push_back(std::move(i));
  }
  return out;
}

}  // namespace

TfmMenuSetup::TfmMenuSetup(const MenuLayout& layout, QWidget* parent)
    : QDialog(parent), layout_(layout) {
  setObjectName("fmMenuSetup");
  setWindowTitle("Настройка меню");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  resize(420, 480);
  tree_ = new QTreeWidget(this);
  tree_->setHeaderLabel("Команды");
  for (const MenuLayoutBar& bar : layout.bars) {
    auto* top = new QTreeWidgetItem(
        tree_, {bar.name == "ambTools" ? "Панель инструментов" : "Главное меню"});
    top->setData(0, kActionRole, qs(bar.name));
    addItems(top, bar.items);
    top->setExpanded(true);
  }
  auto* up = new QPushButton("Вверх", this);
  auto* down = new QPushButton("Вниз", this);
  connect(up, &QPushButton::clicked, this, [this] { move(-1); });
  connect(down, &QPushButton::clicked, this, [this] { move(1); });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* side = new QVBoxLayout;
  side->addWidget(up);
  side->addWidget(down);
  side->addStretch();
  auto* top = new QHBoxLayout;
  top->addWidget(tree_, 1);
  top->addLayout(side);
  auto* layoutBox = new QVBoxLayout(this);
  layoutBox->addLayout(top, 1);
  layoutBox->addWidget(buttons);
}

void TfmMenuSetup::move(int delta) {
  QTreeWidgetItem* item = tree_->currentItem();
  if (!item || !item->parent()) return;
  QTreeWidgetItem* parent = item->parent();
  int at = parent->indexOfChild(item);
  int to = at + delta;
  if (to < 0 || to >= parent->childCount()) return;
  bool expanded = item->isExpanded();
  parent->takeChild(at);
  parent->insertChild(to, item);
  item->setExpanded(expanded);
  tree_->setCurrentItem(item);
}

MenuLayout TfmMenuSetup::result() const {
  MenuLayout out = layout_;
  for (int b = 0; b < tree_->topLevelItemCount() && b < static_cast<int>(out.bars.size()); ++b)
    out.bars[b].items = itemsOf(tree_->topLevelItem(b));
  return out;
}

}  // namespace klonar::shell::ui
