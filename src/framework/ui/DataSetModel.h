#pragma once

#include <QAbstractTableModel>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "db/DataSetObserver.h"

namespace klonar::db {
class DataSet;
class Field;
}  // namespace klonar::db

namespace klonar::framework::ui {

// A Qt table model that only shows a core DataSet: one row per cached row, one column per
// field (in field order, or the fields chosen with setColumns), the field's display label
// (else its name) as the title. It follows the dataset through DataSetObserver; editing a
// cell of the current row puts the dataset in edit state and assigns the field (the row is
// posted when the cursor leaves it, as the dataset does). While a row is edited or
// inserted, no other row can be edited through the model. Typed text is checked against
// the field's type first (FieldInput). The dataset must outlive the model or be unset.
class DataSetModel : public QAbstractTableModel, public db::DataSetObserver {
  Q_OBJECT

 public:
  explicit DataSetModel(QObject* parent = nullptr);
  ~DataSetModel() override;

  void setDataSet(db::DataSet* ds);
  db::DataSet* dataSet() const { return ds_; }

  // Shows only these fields, one column each in this order (a name the dataset does not
  // have gives an empty column); an empty list shows every field.
  void setColumns(std::vector<std::string> fields);
  // A check-box column: the value `checked` shows a ticked box, anything else an empty one
  // (with nullPartial, a null shows a partly ticked box: a flag neither set nor cleared);
  // ticking writes `checked`, unticking `unchecked` ("Y"/"N" by default). A Boolean field
  // shows and takes its own value instead (a null is an empty box).
  void setCheckBoxField(const std::string& field, std::string checked = "Y",
                        std::string unchecked = "N", bool nullPartial = false);
  bool isCheckBoxColumn(int column) const;
  // A tick stores its row at once (a list of marks) instead of leaving it in edit state.
  void setPostChecks(bool on) { postChecks_ = on; }
  // No cell can be edited (search mode, read-only grids).
  void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
  bool readOnly() const { return readOnly_; }
  // The field's cells cannot be edited.
  void setReadOnlyField(const std::string& field);
  // A cell's tip shows its whole text (for a column narrower than what it holds).
  void setTextTips(bool on) { textTips_ = on; }

  // The title of a column when set (the grid's captions); else the field's label or name.
  std::function<QString(int column)> titleOf;

  // The model column of a field and the field of a model column; -1 when there is none.
  int columnOf(const std::string& fieldName) const;
  int fieldOf(int column) const;
  // The "%s: %s." text refusing a typed text for a cell, or "" when it can be assigned.
  QString refusal(const QModelIndex& index, const QString& typed) const;
  // Rows are being inserted, removed or reset: the view's current index moves with them
  // and must not move the dataset's cursor.
  bool changingRows() const { return changingRows_ > 0; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // DataSetObserver
  void dataSetChanged(db::DataSet&) override;
  void rowChanged(db::DataSet&, int row) override;
  void rowInserted(db::DataSet&, int row) override;
  void rowRemoved(db::DataSet&, int row) override;
  void cursorMoved(db::DataSet&, int row) override;
  void stateChanged(db::DataSet&) override;

 signals:
  // The dataset's cursor is on this row now (-1: no row).
  void cursorRowChanged(int row);
  // An insert or append started this row, and the cursor is on it.
  void newRowStarted(int row);
  // The dataset's state (browse, edit, insert, closed) or its whole content changed.
  void dataSetStateChanged();
  // An edit the dataset refused; the text is the error's "%s: %s." form (an Abort, already
  // reported by the dataset's error hook, gives no signal).
  void editFailed(const QString& text);

 private:
  // Puts the dataset in edit state at the row and sets the column's field; false, with
  // editFailed, when the dataset refuses.
  bool assign(int row, int column, const std::function<void(db::Field&)>& set);
  bool assignCheck(int row, int column, bool on);
  // Resolves the chosen columns' fields against the dataset's fields.
  void mapColumns();
  bool readOnlyColumn(int column) const;
  struct CheckKeys {
    std::string checked;
    std::string unchecked;
    bool nullPartial = false;
  };
  const CheckKeys* checkKeys(int column) const;

  db::DataSet* ds_ = nullptr;
  int rows_ = 0;
  int columns_ = 0;
  bool readOnly_ = false;
  bool postChecks_ = false;
  bool textTips_ = false;
  int changingRows_ = 0;
  std::map<std::string, CheckKeys> checkFields_;  // upper-case field names
  std::set<std::string> readOnlyFields_;          // upper-case field names
  std::vector<std::string> columnFields_;         // the chosen fields (empty: every field)
  std::vector<int> columnField_;                  // their field indexes
};

}  // namespace klonar::framework::ui
