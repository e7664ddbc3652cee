#include "framework/TUpdatedData_Collection.h"

namespace klonar::framework {

const xml::ListClass<TUpdatedData_Collection, TUpdated_TableNames_CollectionItem>&
TUpdatedData_Collection::xmlClass() {
  using L = TUpdatedData_Collection;
  using I = TUpdated_TableNames_CollectionItem;
  static const xml::ListClass<L, I> cls{"TUpdatedData_Collection",
                                        "TUpdated_TableNames_CollectionItem",
                                        {xml::dateTimeProperty("DateUpdate", &L::DateUpdate)},
                                        {
                                            xml::textProperty("KeyName", &I::KeyName),
                                            xml::booleanProperty("RefreshTable", &I::RefreshTable),
                                            xml::textProperty("TableName", &I::TableName),
                                        },
                                        &L::items};
  return cls;
}

}  // namespace klonar::framework
