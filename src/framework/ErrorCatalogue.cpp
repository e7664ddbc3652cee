#include "framework/ErrorCatalogue.h"

#include "base/Error.h"
#include "base/Text.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Statement.h"
#include "framework/Prompter.h"

namespace klonar::framework {

ErrorCatalogue::ErrorCatalogue(Prompter& prompter) : prompter_(prompter) {}

ErrorCatalogue::~ErrorCatalogue() = default;

void ErrorCatalogue::report(std::string_view className, std::string_view message,
                            std::string_view sentence) {
  sentence_ = std::string(sentence);
  ErrorMessage record;
  record.ClassName = std::string(className);
  record.Message = std::string(message);
  setCurrent(record);
  lookUp();
}

void ErrorCatalogue::openCatalogue() {
  if (!iqMessage_Err_ || iqMessage_Err_->connection() != SQLConnect) {
    iqMessage_Err_ = std::make_unique<db::DataSet>(*SQLConnect);
    iqMessage_Err_->afterPost = [](db::DataSet& ds) {
      db::applyAfterChange(ds);
      ds.refresh();
    };
    iqMessage_Err_->afterDelete = [](db::DataSet& ds) { db::applyAfterChange(ds); };
    iqMessage_Err_->onReconcileError = [this](db::DataSet&, const Error& e) {
      prompter_.errorBox(e.text());
    };
  }
  db::DataSet& ds = *iqMessage_Err_;
  ds.close();
  ds.setCommandText("select * from " + Err_TableName + " where " + Message_FieldName +
                    " = :MESSAGE_TEXT");
  ds.setUpdateTable(Err_TableName);
  ds.setKeyFields({ID_FieldName});
  ds.setParam("MESSAGE_TEXT", db::Value::text(message_.Message));
  ds.open();
}

void ErrorCatalogue::lookUp() {
  if (!SQLConnect) {
    prompter_.errorBox(sentence_.empty() ? message_.Message : sentence_);
    return;
  }
  openCatalogue();
  if (!iqMessage_Err_->isEmpty())
    message_.MessageNative = iqMessage_Err_->field(MessageNative_FieldName).asText();
  else if (!sentence_.empty())
    message_.MessageNative = sentence_;
}

bool ErrorCatalogue::found() const {
  return iqMessage_Err_ && iqMessage_Err_->isActive() && !iqMessage_Err_->isEmpty();
}

void ErrorCatalogue::show() {
  if (!SQLConnect) return;
  if (!view_ && viewFactory_) view_ = viewFactory_();
  if (view_) {
    view_->show(message_, *this);
    return;
  }
  std::string text = message_.Message;
  if (!text::isBlank(message_.MessageNative)) text += "\r" + message_.MessageNative;
  prompter_.errorBox(text);
}

void ErrorCatalogue::setCurrent(const ErrorMessage& record) {
  message_ = record;
  if (!message_.Unchanged) save();
}

void ErrorCatalogue::save() {
  if (!SQLConnect) return;
  if (!iqMessage_Err_ || !iqMessage_Err_->isActive() ||
      iqMessage_Err_->param("MESSAGE_TEXT").text() != message_.Message)
    openCatalogue();
  db::DataSet& ds = *iqMessage_Err_;
  if (ds.isEmpty()) {
    db::Statement next(*SQLConnect);
    next.prepare("select Max(" + ID_FieldName + ") " + ID_FieldName + " from " + Err_TableName);
    next.execute();
    db::Value max = next.fetch() ? next.value(0) : db::Value();
    next.close();
    ds.append();
    ds.field(ID_FieldName).setInt(max.isNull() ? 1 : max.toInt() + 1);
  } else {
    ds.edit();
  }
  ds.field(Class_FieldName).setText(message_.ClassName);
  ds.field(Message_FieldName).setText(message_.Message);
  ds.field(MessageNative_FieldName).setText(message_.MessageNative);
  ds.post();
}

}  // namespace klonar::framework
