#include "framework/TCheck_Collection.h"

namespace klonar::framework {

const xml::ListClass<TCheck_Collection, TCheck_CollectionItem>& TCheck_Collection::xmlClass() {
  using L = TCheck_Collection;
  using I = TCheck_CollectionItem;
  static const xml::ListClass<L, I> cls{"TCheck_Collection",
                                        "TCheck_CollectionItem",
                                        {},
                                        {
                                            xml::textProperty("Checked", &I::Checked),
                                            xml::integerProperty("ID", &I::ID),
                                        },
                                        &L::items};
  return cls;
}

}  // namespace klonar::framework
