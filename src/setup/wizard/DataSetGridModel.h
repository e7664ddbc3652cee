#pragma once

#include <QAbstractTableModel>
#include <string>
#include <vector>

#include "db/DataSet.h"
#include "db/DataSetObserver.h"

namespace klonar::setup::wizard {

// A table model that shows chosen fields of a dataset and follows its rows. Editing a
// text cell puts the dataset into edit state at that row and leaves the change pending
// (the page stores it); a check-box cell is stored at once. The dataset must outlive the
// model.
class DataSetGridModel : public QAbstractTableModel, private db::DataSetObserver {
  Q_OBJECT

 public:
  struct Column {
    std::string field;
    QString title;
    bool readOnly = false;
    bool checkBox = false;  // a Boolean field shown as a check box
  };

  DataSetGridModel(db::DataSet& dataSet, std::vector<Column> columns, QObject* parent = nullptr);
  ~DataSetGridModel() override;

  db::DataSet& dataSet() const { return dataSet_; }
  const Column& column(int index) const { return columns_.at(static_cast<size_t>(index)); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 signals:
  // The dataset's cursor moved to this row.
  void currentRowMoved(int row);

 private:
  void dataSetChanged(db::DataSet&) override;
  void rowChanged(db::DataSet&, int row) override;
  void rowInserted(db::DataSet&, int row) override;
  void rowRemoved(db::DataSet&, int row) override;
  void cursorMoved(db::DataSet&, int row) override;
  int fieldIndex(int column) const;

  db::DataSet& dataSet_;
  std::vector<Column> columns_;
};

}  // namespace klonar::setup::wizard
