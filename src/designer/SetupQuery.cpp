#include "designer/SetupQuery.h"

#include "base/Text.h"

namespace klonar::designer {

SetupQuery::Column SetupQuery::plain(std::string field) {
  return {std::move(field), std::nullopt, {}};
}

SetupQuery::Column SetupQuery::lookup(SetupTable catalogue, std::string nameField,
                                      std::string keyField) {
  return {std::move(nameField), catalogue, std::move(keyField)};
}

std::string SetupQuery::select(SetupTable table, const std::vector<Column>& columns) {
  const std::string owner = SetupTables::tableName(table);
  std::vector<std::string> items;
  for (const Column& c : columns) {
    if (!c.catalogue) {
      items.push_back(c.field);
      continue;
    }
    const std::string list = SetupTables::tableName(*c.catalogue);
    items.push_back("(select " + c.field + " from " + list + " where " + list + "." +
                    catalogueKey(*c.catalogue) + " = " + owner + "." + c.keyField + ") as " +
                    c.field);
  }
  return "select " + text::join(items, ", ") + SetupTables::rowsClause(table);
}

std::vector<std::string> SetupQuery::sortExpressions(const std::vector<Column>& columns) {
  std::vector<std::string> expressions;
  for (const Column& c : columns)
    if (c.catalogue) expressions.push_back(c.field + "=" + c.keyField);
  return expressions;
}

std::string SetupQuery::catalogue(SetupTable catalogue) {
  return SetupTables::baseQuery(catalogue) + " order by " + catalogueKey(catalogue);
}

std::string SetupQuery::catalogueKey(SetupTable catalogue) {
  return SetupTables::keyFields(catalogue).front();
}

}  // namespace klonar::designer
