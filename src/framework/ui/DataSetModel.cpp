#include "framework/ui/DataSetModel.h"

#include "base/Error.h"
#include "base/Text.h"
#include "db/DataSet.h"
#include "framework/ui/FieldInput.h"
#include "framework/ui/QtText.h"

namespace klonar::framework::ui {

DataSetModel::DataSetModel(QObject* parent) : QAbstractTableModel(parent) {}

DataSetModel::~DataSetModel() {
  if (ds_) ds_->removeObserver(this);
}

void DataSetModel::setDataSet(db::DataSet* ds) {
  beginResetModel();
  if (ds_) ds_->removeObserver(this);
  ds_ = ds;
  if (ds_) ds_->addObserver(this);
  rows_ = ds_ && ds_->isActive() ? ds_->recordCount() : 0;
  columns_ = ds_ ? ds_->fieldCount() : 0;
  endResetModel();
  emit dataSetStateChanged();
}

void DataSetModel::setCheckBoxField(const std::string& field, std::string checked,
                                    std::string unchecked, bool nullPartial) {
  checkFields_[text::upper(field)] = {std::move(checked), std::move(unchecked), nullPartial};
}

const DataSetModel::CheckKeys* DataSetModel::checkKeys(int column) const {
  if (!ds_ || column < 0 || column >= ds_->fieldCount()) return nullptr;
  auto it = checkFields_.find(text::upper(ds_->field(column).name()));
  return it == checkFields_.end() ? nullptr : &it->second;
}

bool DataSetModel::isCheckBoxColumn(int column) const {
  return checkKeys(column) != nullptr;
}

int DataSetModel::fieldIndex(const std::string& fieldName) const {
  if (!ds_) return -1;
  db::Field* f = ds_->findField(fieldName);
  return f ? f->index() : -1;
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columns_;
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
  if (!ds_ || !index.isValid() || index.row() >= ds_->recordCount() ||
      index.column() >= ds_->fieldCount())
    return {};
  const db::Value& v = ds_->valueAt(index.row(), index.column());
  if (const CheckKeys* keys = checkKeys(index.column())) {
    if (role == Qt::CheckStateRole) {
      if (keys->nullPartial && v.isNull()) return Qt::PartiallyChecked;
      return text::trim(v.text()) == keys->checked ? Qt::Checked : Qt::Unchecked;
    }
    if (role == Qt::DisplayRole) return {};
    // A screen reader names the box by its state.
    if (role == Qt::AccessibleTextRole)
      return text::trim(v.text()) == keys->checked ? QStringLiteral("Да") : QStringLiteral("Нет");
  }
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return qs(v.text());
    case Qt::TextAlignmentRole: {
      db::FieldType t = ds_->field(index.column()).type();
      bool number = t == db::FieldType::SmallInt || t == db::FieldType::Integer ||
                    t == db::FieldType::BigInt || t == db::FieldType::Float ||
                    t == db::FieldType::Double || t == db::FieldType::Numeric;
      return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    default:
      return {};
  }
}

QString DataSetModel::refusal(const QModelIndex& index, const QString& typed) const {
  if (!ds_ || !index.isValid() || index.column() >= ds_->fieldCount() ||
      isCheckBoxColumn(index.column()))
    return {};
  auto r = FieldInput::refusal(ds_->field(index.column()), ss(typed));
  return r ? qs(*r) : QString();
}

bool DataSetModel::assign(int row, int column, const std::string& value) {
  using S = db::DataSet::State;
  // A pending row is never left behind by an edit meant for another row.
  bool pending = ds_->state() == S::Edit || ds_->state() == S::Insert;
  if (pending && row != ds_->currentRow()) return false;
  try {
    if (ds_->recNo() != row + 1) ds_->setRecNo(row + 1);
    if (ds_->state() == S::Browse) ds_->edit();
    FieldInput::assign(ds_->field(column), value);
    return true;
  } catch (const Abort&) {
  } catch (const Error& e) {
    emit editFailed(qs(e.text()));
  } catch (const std::exception& e) {
    emit editFailed(qs(errorText("Exception", e.what())));
  }
  return false;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!ds_ || readOnly_ || !ds_->canModify() || !index.isValid()) return false;
  if (const CheckKeys* keys = checkKeys(index.column())) {
    if (role != Qt::CheckStateRole) return false;
    bool on = value.toInt() == Qt::Checked;
    return assign(index.row(), index.column(), on ? keys->checked : keys->unchecked);
  }
  if (role != Qt::EditRole) return false;
  return assign(index.row(), index.column(), ss(value.toString()));
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  bool editable = ds_ && !readOnly_ && ds_->canModify();
  if (isCheckBoxColumn(index.column())) {
    if (editable) f |= Qt::ItemIsUserCheckable;
  } else if (editable) {
    f |= Qt::ItemIsEditable;
  }
  return f;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  if (!ds_ || section >= ds_->fieldCount()) return {};
  if (titleOf) return titleOf(section);
  const db::Field& f = ds_->field(section);
  return qs(f.displayLabel.empty() ? f.name() : f.displayLabel);
}

void DataSetModel::dataSetChanged(db::DataSet&) {
  ++changingRows_;
  beginResetModel();
  rows_ = ds_->isActive() ? ds_->recordCount() : 0;
  columns_ = ds_->fieldCount();
  endResetModel();
  --changingRows_;
  emit dataSetStateChanged();
  emit cursorRowChanged(ds_->isActive() ? ds_->currentRow() : -1);
}

void DataSetModel::rowChanged(db::DataSet&, int row) {
  if (row < 0 || row >= rows_) return;
  emit dataChanged(index(row, 0), index(row, columns_ - 1));
}

void DataSetModel::rowInserted(db::DataSet&, int row) {
  ++changingRows_;
  beginInsertRows({}, row, row);
  ++rows_;
  endInsertRows();
  --changingRows_;
  // The dataset moves its cursor to a new row without a cursor notification.
  if (ds_->state() == db::DataSet::State::Insert && ds_->currentRow() == row)
    emit newRowStarted(row);
  else
    emit cursorRowChanged(ds_->currentRow());
}

void DataSetModel::rowRemoved(db::DataSet&, int row) {
  if (row < 0 || row >= rows_) return;
  ++changingRows_;
  beginRemoveRows({}, row, row);
  --rows_;
  endRemoveRows();
  --changingRows_;
  emit cursorRowChanged(ds_->isActive() ? ds_->currentRow() : -1);
}

void DataSetModel::cursorMoved(db::DataSet&, int row) {
  emit cursorRowChanged(row);
}

void DataSetModel::stateChanged(db::DataSet&) {
  emit dataSetStateChanged();
}

}  // namespace klonar::framework::ui
