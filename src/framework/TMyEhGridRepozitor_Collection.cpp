#include "framework/TMyEhGridRepozitor_Collection.h"

namespace klonar::framework {

const xml::ListClass<TMyEhGridRepozitor_Collection, TMyEhGridRepozitor_CollectionItem>&
TMyEhGridRepozitor_Collection::xmlClass() {
  using L = TMyEhGridRepozitor_Collection;
  using I = TMyEhGridRepozitor_CollectionItem;
  static const xml::ListClass<L, I> cls{
      "TMyEhGridRepozitor_Collection",
      "TMyEhGridRepozitor_CollectionItem",
      {
          xml::booleanProperty("AutoFitColWidths", &L::AutoFitColWidths),
          xml::booleanProperty("FilterRowVisible", &L::FilterRowVisible),
          xml::booleanProperty("FilterServerRun", &L::FilterServerRun),
          xml::integerProperty("FooterRowCount", &L::FooterRowCount),
          xml::integerProperty("FrozenCols", &L::FrozenCols),
          xml::integerProperty("RowLines", &L::RowLines),
          xml::booleanProperty("SumListActive", &L::SumListActive),
      },
      {
          xml::booleanProperty("AvtoSize", &I::AvtoSize),
          xml::booleanProperty("ChangeTitleName", &I::ChangeTitleName),
          xml::textProperty("FieldName", &I::FieldName),
          xml::textProperty("Title_Caption", &I::Title_Caption),
          xml::integerProperty("Title_SortIndex", &I::Title_SortIndex),
          xml::enumProperty("Title_SortMarker", &I::Title_SortMarker, sortMarkerNames()),
          xml::booleanProperty("Visible", &I::Visible),
          xml::integerProperty("Width", &I::Width),
      },
      &L::items};
  return cls;
}

}  // namespace klonar::framework
