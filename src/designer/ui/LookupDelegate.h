#pragma once

#include <QString>
#include <string>

#include "framework/ui/GridDelegate.h"

namespace klonar::framework::ui {
class TDBGridEh;
}

namespace klonar::designer::ui {

class LookupList;

// The editor of a look-up column: a drop-down list of the catalogue's names. Choosing an
// entry stores its key in the key column and its name in the shown column of that row
// (the dataset goes into edit state first), and makes it the list's current entry. The
// grid and the list must outlive the delegate.
class LookupDelegate : public framework::ui::GridDelegate {
  Q_OBJECT

 public:
  LookupDelegate(framework::ui::TDBGridEh& grid, LookupList& list, std::string keyField,
                 QString caption, QString hint = {});

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;

  // Stores the list's entry in the grid's row (0-based); false when the dataset refused.
  bool pick(int row, int entry) const;

 private:
  framework::ui::TDBGridEh& grid_;
  LookupList& list_;
  std::string keyField_;
  QString caption_;
  QString hint_;
};

}  // namespace klonar::designer::ui
