#include "framework/ui/ShortcutPriority.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace klonar::framework::ui {

ShortcutPriority::ShortcutPriority(std::function<QWidget*()> programWindow, QObject* parent)
    : QObject(parent), programWindow_(std::move(programWindow)) {
  qApp->installEventFilter(this);
}

ShortcutPriority::~ShortcutPriority() {
  if (qApp) qApp->removeEventFilter(this);
}

bool ShortcutPriority::isProgramKey(const QKeySequence& key) const {
  QWidget* window = programWindow_ ? programWindow_() : nullptr;
  if (!window) return false;
  for (QAction* a : window->actions())
    if (a->isEnabled() && a->shortcuts().contains(key)) return true;
  return false;
}

void ShortcutPriority::clearSystemMenu(QMdiSubWindow& sub) const {
  QMenu* menu = sub.systemMenu();
  if (!menu) return;
  for (QAction* a : menu->actions()) {
    QList<QKeySequence> keys = a->shortcuts();
    QList<QKeySequence> kept;
    for (const QKeySequence& k : keys) {
      QWidget* window = programWindow_ ? programWindow_() : nullptr;
      bool taken = false;
      if (window)
        for (QAction* p : window->actions())
          taken = taken || p->shortcuts().contains(k);
      if (!taken) kept.push_back(k);
    }
    if (kept.size() != keys.size()) a->setShortcuts(kept);
  }
}

bool ShortcutPriority::selectsAll(const QWidget* w) {
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
         qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QAbstractItemView*>(w);
}

bool ShortcutPriority::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(watched)) clearSystemMenu(*sub);
    return false;
  }
  if (event->type() != QEvent::ShortcutOverride) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  QWidget* window = programWindow_ ? programWindow_() : nullptr;
  if (!widget || !window || widget->window() != window) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->matches(QKeySequence::SelectAll) && selectsAll(widget)) {
    // Accepted, the key goes to the widget instead of the short cut.
    event->accept();
    return true;
  }
  Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                                   Qt::AltModifier | Qt::MetaModifier);
  if (!isProgramKey(QKeySequence(QKeyCombination(mods, Qt::Key(key->key()))))) return false;
  // Left unaccepted, the key goes to the short cut instead of the widget.
  event->ignore();
  return true;
}

}  // namespace klonar::framework::ui
