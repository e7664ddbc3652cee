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
  mapColumns();
  endResetModel();
  emit dataSetStateChanged();
}

void DataSetModel::setColumns(std::vector<std::string> fields) {
  beginResetModel();
  columnFields_ = std::move(fields);
  mapColumns();
  endResetModel();
}

void DataSetModel::mapColumns() {
  columnField_.clear();
  for (const std::string& name : columnFields_) {
    db::Field* f = ds_ ? ds_->findField(name) : nullptr;
    columnField_.push_back(f ? f->index() : -1);
  }
  columns_ = !columnFields_.empty() ? static_cast<int>(columnFields_.size())
             : ds_                  ? ds_->fieldCount()
                                    : 0;
}

int DataSetModel::fieldOf(int column) const {
  if (!ds_ || column < 0 || column >= columns_) return -1;
  if (columnFields_.empty()) return column < ds_->fieldCount() ? column : -1;
  return columnField_[static_cast<size_t>(column)];
}

void DataSetModel::setReadOnlyField(const std::string& field) {
  readOnlyFields_.insert(text::upper(field));
}

bool DataSetModel::readOnlyColumn(int column) const {
  int field = fieldOf(column);
  return field < 0 || readOnlyFields_.count(text::upper(ds_->field(field).name())) > 0;
}

void DataSetModel::setCheckBoxField(const std::string& field, std::string checked,
                                    std::string unchecked, bool nullPartial) {
  checkFields_[text::upper(field)] = {std::move(checked), std::move(unchecked), nullPartial};
}

const DataSetModel::CheckKeys* DataSetModel::checkKeys(int column) const {
  int field = fieldOf(column);
  if (field < 0) return nullptr;
  auto it = checkFields_.find(text::upper(ds_->field(field).name()));
  return it == checkFields_.end() ? nullptr : &it->second;
}

bool DataSetModel::isCheckBoxColumn(int column) const {
  return checkKeys(column) != nullptr;
}

int DataSetModel::columnOf(const std::string& fieldName) const {
  db::Field* f = ds_ ? ds_->findField(fieldName) : nullptr;
  if (!f) return -1;
  for (int c = 0; c < columns_; ++c)
    if (fieldOf(c) == f->index()) return c;
  return -1;
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columns_;
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
  int field = index.isValid() ? fieldOf(index.column()) : -1;
  if (field < 0 || index.row() >= ds_->recordCount()) return {};
  const db::Value& v = ds_->valueAt(index.row(), field);
  if (const CheckKeys* keys = checkKeys(index.column())) {
    bool boolean = ds_->field(field).type() == db::FieldType::Boolean;
    bool on = boolean ? !v.isNull() && v.toBool() : text::trim(v.text()) == keys->checked;
    if (role == Qt::CheckStateRole) {
      if (keys->nullPartial && v.isNull()) return Qt::PartiallyChecked;
      return on ? Qt::Checked : Qt::Unchecked;
    }
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return {};
    // A screen reader names the box by its state.
    if (role == Qt::AccessibleTextRole) return on ? QStringLiteral("Да") : QStringLiteral("Нет");
  }
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return qs(v.text());
    case Qt::ToolTipRole:
      return textTips_ ? qs(v.text()) : QVariant();
    case Qt::TextAlignmentRole: {
      db::FieldType t = ds_->field(field).type();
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
  int field = index.isValid() ? fieldOf(index.column()) : -1;
  if (field < 0 || isCheckBoxColumn(index.column())) return {};
  auto r = FieldInput::refusal(ds_->field(field), ss(typed));
  return r ? qs(*r) : QString();
}

bool DataSetModel::assign(int row, int column, const std::function<void(db::Field&)>& set) {
  using S = db::DataSet::State;
  // A pending row is never left behind by an edit meant for another row.
  bool pending = ds_->state() == S::Edit || ds_->state() == S::Insert;
  if (pending && row != ds_->currentRow()) return false;
  try {
    if (ds_->recNo() != row + 1) ds_->setRecNo(row + 1);
    if (ds_->state() == S::Browse) ds_->edit();
    set(ds_->field(fieldOf(column)));
    return true;
  } catch (const Abort&) {
  } catch (const Error& e) {
    emit editFailed(qs(e.text()));
  } catch (const std::exception& e) {
    emit editFailed(qs(errorText("Exception", e.what())));
  }
  return false;
}

bool DataSetModel::assignCheck(int row, int column, bool on) {
  const CheckKeys& keys = *checkKeys(column);
  return assign(row, column, [&](db::Field& field) {
    if (field.type() == db::FieldType::Boolean)
      field.setValue(db::Value::boolean(on));
    else
      FieldInput::assign(field, on ? keys.checked : keys.unchecked);
    if (postChecks_) ds_->post();
  });
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!ds_ || readOnly_ || !ds_->canModify() || !index.isValid() || readOnlyColumn(index.column()))
    return false;
  if (checkKeys(index.column())) {
    if (role != Qt::CheckStateRole) return false;
    return assignCheck(index.row(), index.column(), value.toInt() == Qt::Checked);
  }
  if (role != Qt::EditRole) return false;
  const std::string text = ss(value.toString());
  return assign(index.row(), index.column(),
                [&](db::Field& field) { FieldInput::assign(field, text); });
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  bool editable = ds_ && !readOnly_ && ds_->canModify() && !readOnlyColumn(index.column());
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
  int field = fieldOf(section);
  if (field < 0) return {};
  if (titleOf) return titleOf(section);
  const db::Field& f = ds_->field(field);
  return qs(f.displayLabel.empty() ? f.name() : f.displayLabel);
}

void DataSetModel::dataSetChanged(db::DataSet&) {
  ++changingRows_;
  beginResetModel();
  rows_ = ds_->isActive() ? ds_->recordCount() : 0;
  mapColumns();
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
