#include "framework/PlacementStore.h"

#include "base/Text.h"
#include "framework/SettingsStore.h"
#include "platform/SystemInfo.h"

namespace klonar::framework {
namespace {

const char* stateText(WindowState s) {
  switch (s) {
    case WindowState::Minimized:
      return "wsMinimized";
    case WindowState::Maximized:
      return "wsMaximized";
    default:
      return "wsNormal";
  }
}

void restoreInt(SettingsStore& store, const std::string& key, int& target) {
  long long v;
  if (text::parseInt(store.readValue(key), v)) target = static_cast<int>(v);
}

}  // namespace

PlacementStore::PlacementStore(SettingsStore& store, std::string programName)
    : store_(store),
      programName_(programName.empty() ? platform::programFileName() : std::move(programName)) {}

std::string PlacementStore::section(const FormPlacement& form) const {
  return IniSection.empty() ? form.className + ".Form" : IniSection;
}

std::string PlacementStore::keyPrefix(const FormPlacement& form, ScreenSize screen) {
  return form.name + "(" + std::to_string(screen.width) + "x" + std::to_string(screen.height) +
         ").";
}

void PlacementStore::open(const FormPlacement& form) {
  store_.setStoreType(IniType);
  store_.setStoreName(store_.nameFor(IniFileName, programName_));
  store_.connect();
  store_.selectProgram(programName_);
  store_.selectSection(section(form));
  store_.readKeys();
}

void PlacementStore::save(const FormPlacement& form, ScreenSize screen) {
  if (!Active) return;
  open(form);
  std::string p = keyPrefix(form, screen);
  store_.writeValue(p + "WindowState", stateText(form.state));
  if (form.state == WindowState::Normal) {
    if (SavePos) {
      store_.writeValue(p + "Left", std::to_string(form.left));
      store_.writeValue(p + "Top", std::to_string(form.top));
    }
    if (SaveSizes) {
      store_.writeValue(p + "Width", std::to_string(form.width));
      store_.writeValue(p + "Height", std::to_string(form.height));
    }
  }
  store_.writeKeys();
}

void PlacementStore::restore(FormPlacement& form, ScreenSize screen) {
  if (!Active) return;
  open(form);
  std::string p = keyPrefix(form, screen);
  std::string state = store_.readValue(p + "WindowState");
  if (!state.empty()) {
    form.state = state == "wsMaximized"   ? WindowState::Maximized
                 : state == "wsMinimized" ? WindowState::Minimized
                                          : WindowState::Normal;
  }
  if (SavePos) {
    restoreInt(store_, p + "Left", form.left);
    restoreInt(store_, p + "Top", form.top);
  }
  if (SaveSizes && form.sizeable) {
    restoreInt(store_, p + "Width", form.width);
    restoreInt(store_, p + "Height", form.height);
  }
}

}  // namespace klonar::framework
