#include "shell/MenuLayout.h"

#include "base/Error.h"
#include "base/Text.h"
#include "platform/FileSystem.h"

namespace klonar::shell {

namespace {

FormValue str(std::string s) {
  FormValue v;
  v.kind = FormValue::Kind::String;
  v.text = std::move(s);
  return v;
}
FormValue ident(std::string s) {
  FormValue v;
  v.kind = FormValue::Kind::Ident;
  v.text = std::move(s);
  return v;
}
FormValue boolean(bool b) {
  FormValue v;
  v.kind = FormValue::Kind::Boolean;
  v.boolean = b;
  return v;
}

FormValue itemsValue(const std::vector<MenuLayoutItem>& items);

std::vector<FormProperty> itemProperties(const MenuLayoutItem& item) {
  std::vector<FormProperty> p;
  if (!item.action.empty()) p.push_back({"Action", ident(item.action)});
  p.push_back({"Caption", str(item.separator ? "-" : item.caption)});
  if (!item.visible) p.push_back({"Visible", boolean(false)});
  if (!item.items.empty()) p.push_back({"Items", itemsValue(item.items)});
  return p;
}

FormValue itemsValue(const std::vector<MenuLayoutItem>& items) {
  FormValue v;
  v.kind = FormValue::Kind::Collection;
  for (const MenuLayoutItem& i : items)
    v.items.push_back(itemProperties(i));
  return v;
}

const FormValue* valueOf(const std::vector<FormProperty>& props, std::string_view name) {
  for (const FormProperty& p : props)
    if (text::sameText(p.name, name)) return &p.value;
  return nullptr;
}

std::vector<MenuLayoutItem> itemsOf(const FormValue* v) {
  std::vector<MenuLayoutItem> out;
  if (!v || v->kind != FormValue::Kind::Collection) return out;
  for (const auto& props : v->items) {
    MenuLayoutItem item;
    if (const FormValue* a = valueOf(props, "Action")) item.action = a->text;
    if (const FormValue* c = valueOf(props, "Caption")) item.caption = c->text;
    if (const FormValue* vis = valueOf(props, "Visible"))
      item.visible = vis->kind != FormValue::Kind::Boolean || vis->boolean;
    item.separator = item.action.empty() && item.caption == "-";
    if (item.separator) item.caption.clear();
    item.items = itemsOf(valueOf(props, "Items"));
    out.push_back(std::move(item));
  }
  return out;
}

}  // namespace

FormObject MenuLayout::toObject() const {
  FormObject o;
  o.className = "TActionManager";
  o.name = "amStockar";
  FormValue bars;
  bars.kind = FormValue::Kind::Collection;
  for (const MenuLayoutBar& b : this->bars)
    bars.items.push_back({{"ActionBar", ident(b.name)}, {"Items", itemsValue(b.items)}});
  o.properties.push_back({"ActionBars", bars});
  o.properties.push_back({"StoredAsText", boolean(storedAsText)});
  return o;
}

MenuLayout MenuLayout::fromObject(const FormObject& object) {
  MenuLayout layout;
  const FormProperty* bars = object.find("ActionBars");
  if (!bars || bars->value.kind != FormValue::Kind::Collection)
    throw Error(ErrorKind::Convert, "В потоке нет свойства ActionBars");
  for (const auto& props : bars->value.items) {
    MenuLayoutBar bar;
    if (const FormValue* n = valueOf(props, "ActionBar")) bar.name = n->text;
    bar.items = itemsOf(valueOf(props, "Items"));
    layout.bars.push_back(std::move(bar));
  }
  return layout;
}

void MenuLayout::save(platform::FileSystem& fs, std::string_view path) const {
  MenuLayout copy = *this;
  copy.storedAsText = true;
  std::string why;
  if (!fs.writeFile(path, ComponentStream::toText(copy.toObject()), &why))
    throw Error(ErrorKind::File, "Не удаётся записать файл " + std::string(path) + ": " + why);
}

std::optional<MenuLayout> MenuLayout::load(const platform::FileSystem& fs, std::string_view path) {
  auto bytes = fs.readFile(path);
  if (!bytes || bytes->size() < 6) return std::nullopt;
  try {
    MenuLayout layout = fromObject(ComponentStream::read(*bytes));
    layout.storedAsText = ComponentStream::isText(*bytes);
    return layout;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace klonar::shell
