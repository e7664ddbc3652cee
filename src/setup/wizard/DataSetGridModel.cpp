#include "setup/wizard/DataSetGridModel.h"

namespace klonar::setup::wizard {

DataSetGridModel::DataSetGridModel(db::DataSet& dataSet, std::vector<Column> columns,
                                   QObject* parent)
    : QAbstractTableModel(parent), dataSet_(dataSet), columns_(std::move(columns)) {
  dataSet_.addObserver(this);
}

DataSetGridModel::~DataSetGridModel() {
  dataSet_.removeObserver(this);
}

int DataSetGridModel::fieldIndex(int column) const {
  return dataSet_.field(columns_.at(static_cast<size_t>(column)).field).index();
}

int DataSetGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !dataSet_.isActive() ? 0 : dataSet_.recordCount();
}

int DataSetGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DataSetGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Column& c = column(index.column());
  const db::Value& v = dataSet_.valueAt(index.row(), fieldIndex(index.column()));
  if (c.checkBox) {
    bool on = !v.isNull() && v.toBool();
    if (role == Qt::CheckStateRole) return on ? Qt::Checked : Qt::Unchecked;
    // A screen reader names the box by its state.
    if (role == Qt::AccessibleTextRole) return on ? QStringLiteral("Да") : QStringLiteral("Нет");
    return {};
  }
  // The tip shows a text the cell is too narrow for whole.
  if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole)
    return v.isNull() ? QString() : QString::fromStdString(v.text());
  return {};
}

bool DataSetGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || column(index.column()).readOnly) return false;
  const Column& c = column(index.column());
  if (c.checkBox ? role != Qt::CheckStateRole : role != Qt::EditRole) return false;
  if (dataSet_.currentRow() != index.row() || dataSet_.state() == db::DataSet::State::Browse) {
    dataSet_.setRecNo(index.row() + 1);
    dataSet_.edit();
  }
  if (c.checkBox) {
    dataSet_.field(c.field).setValue(
        db::Value::boolean(value.toInt() == static_cast<int>(Qt::Checked)));
    dataSet_.post();
  } else {
    dataSet_.field(c.field).setText(value.toString().toStdString());
  }
  return true;
}

Qt::ItemFlags DataSetGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const Column& c = column(index.column());
  if (c.checkBox)
    f |= Qt::ItemIsUserCheckable;
  else if (!c.readOnly)
    f |= Qt::ItemIsEditable;
  return f;
}

QVariant DataSetGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < columnCount())
    return column(section).title;
  return QAbstractTableModel::headerData(section, orientation, role);
}

void DataSetGridModel::dataSetChanged(db::DataSet&) {
  beginResetModel();
  endResetModel();
}

void DataSetGridModel::rowChanged(db::DataSet&, int row) {
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void DataSetGridModel::rowInserted(db::DataSet&, int) {
  beginResetModel();
  endResetModel();
}

void DataSetGridModel::rowRemoved(db::DataSet&, int) {
  beginResetModel();
  endResetModel();
}

void DataSetGridModel::cursorMoved(db::DataSet&, int row) {
  emit currentRowMoved(row);
}

}  // namespace klonar::setup::wizard
