#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/ErrorMessage.h"
#include "framework/ErrorView.h"

namespace klonar::db {
class Connection;
class DataSet;
}  // namespace klonar::db

namespace klonar::framework {

class Prompter;

// The error message catalogue component: lets users attach an explanation to each distinct
// error text once, kept in a catalogue table of the database, and shows it next to the raw
// text whenever the same error comes again. Without a connection it shows the raw text in
// an error box and stores nothing.
//
// Table: one row per distinct error text, with an integer key handed out as the largest key
// + 1 (1 for an empty table). The table and field names are properties. Errors while looking
// up or saving are not caught here.
class ErrorCatalogue {
 public:
  // The prompter must outlive the component.
  explicit ErrorCatalogue(Prompter& prompter);
  ~ErrorCatalogue();
  ErrorCatalogue(const ErrorCatalogue&) = delete;
  ErrorCatalogue& operator=(const ErrorCatalogue&) = delete;

  // The connection that holds the catalogue table; null: no catalogue. Must outlive the
  // component while set.
  db::Connection* SQLConnect = nullptr;
  std::string Err_TableName = "Err_Nat";
  std::string Class_FieldName = "ClassName_Err";
  std::string Message_FieldName = "Message_Err";  // the look-up key
  std::string MessageNative_FieldName = "Message_Native";
  std::string ID_FieldName = "ErrID";

  // Makes the error window the first time show() needs it (one per component). Without a
  // factory show() puts the text, and the explanation when there is one, in an error box.
  void setViewFactory(std::function<std::unique_ptr<ErrorView>()> factory) {
    viewFactory_ = std::move(factory);
  }

  // The current message record.
  const ErrorMessage& MessageDB() const { return message_; }

  // 1. Makes {class name, message, " ", unchanged} the current record, then looks it up.
  // `sentence`, when given, says the same for a person (MistakeSentences): it is what the
  // error box shows without a catalogue, and the explanation when the catalogue has none.
  void report(std::string_view className, std::string_view message, std::string_view sentence = {});
  // 2. Without a connection: shows the message (the sentence, when the report gave one) in
  // an error box. With one: reads the catalogue row of the message (the text is bound as a
  // parameter, so any text matches exactly); when there is one, its explanation becomes the
  // current record's, else the sentence does.
  void lookUp();
  // 3. With a connection: shows the current record in the error window.
  void show();
  // 4. Copies the record; saves it when it was changed (Unchanged false).
  void setCurrent(const ErrorMessage& record);
  // 5. With a connection: stores the current record in the catalogue row of the last look-up
  // (a new row with the next key when it found none); applied to the server at once.
  void save();

  // The last look-up found a catalogue row.
  bool found() const;

 private:
  void openCatalogue();
  Prompter& prompter_;
  ErrorMessage message_;
  std::string sentence_;
  std::unique_ptr<db::DataSet> iqMessage_Err_;
  std::function<std::unique_ptr<ErrorView>()> viewFactory_;
  std::unique_ptr<ErrorView> view_;
};

}  // namespace klonar::framework
