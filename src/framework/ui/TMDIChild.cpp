#include "framework/ui/TMDIChild.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <algorithm>

#include "base/Error.h"
#include "db/DataSet.h"
#include "framework/DataSetHandlers.h"
#include "framework/ErrorCatalogue.h"
#include "framework/MistakeSentences.h"
#include "framework/PlacementStore.h"
#include "framework/UserSettings.h"
#include "framework/ui/Guard.h"
#include "framework/ui/QtText.h"
#include "framework/ui/TDBGridEh.h"
#include "framework/ui/TfmErrorFormDB.h"
#include "framework/ui/UiServices.h"

namespace klonar::framework::ui {
namespace {

// A window of its own (NotChildWin, shown modally as a rule) is a dialog to a screen reader;
// inside the frame the window is a plain part of its frame's sub-window.
class WindowAccessible : public QAccessibleWidget {
 public:
  explicit WindowAccessible(QWidget* w) : QAccessibleWidget(w) {}
  QAccessible::Role role() const override {
    return widget()->isWindow() ? QAccessible::Dialog : QAccessibleWidget::role();
  }
};

QAccessibleInterface* windowFactory(const QString& className, QObject* object) {
  if (className != QLatin1String("klonar::framework::ui::TMDIChild")) return nullptr;
  auto* w = qobject_cast<QWidget*>(object);
  return w ? new WindowAccessible(w) : nullptr;
}

}  // namespace

TMDIChild::TMDIChild(QWidget* parent)
    : QWidget(parent), errorDB_(std::make_unique<ErrorCatalogue>(uiPrompter())) {
  static bool factory = (QAccessible::installFactory(windowFactory), true);
  Q_UNUSED(factory);
  setAttribute(Qt::WA_DeleteOnClose);
  errorDB_->setViewFactory([] { return std::make_unique<TfmErrorFormDB>(); });
  if (SettingsStore* store = uiSettingsStore())
    placement_ = std::make_unique<PlacementStore>(*store, uiProgramName());
}

TMDIChild::~TMDIChild() = default;

void TMDIChild::construct(QMdiArea* owner) {
  try {
    OpenData();
  } catch (...) {
    delete this;
    throw;
  }
  if (!NotChildWin && owner) {
    QMdiSubWindow* sub = owner->addSubWindow(this);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(windowIcon());
    show();
    fitIntoWorkArea();
  } else {
    setParent(owner ? owner->window() : nullptr, Qt::Window);
  }
  BuildSkin();
}

std::vector<TMDIChild*> TMDIChild::documentWindows(QMdiArea* owner) {
  std::vector<TMDIChild*> out;
  if (!owner) return out;
  for (QMdiSubWindow* sub : owner->subWindowList(QMdiArea::CreationOrder))
    if (auto* w = qobject_cast<TMDIChild*>(sub->widget())) out.push_back(w);
  return out;
}

TMDIChild* TMDIChild::findOpen(QMdiArea* owner, const std::type_info& cls,
                               const TMDIChild* except) {
  for (TMDIChild* w : documentWindows(owner))
    if (w != except && typeid(*w) == cls) return w;
  return nullptr;
}

QMdiSubWindow* TMDIChild::subWindow() const {
  return qobject_cast<QMdiSubWindow*>(parentWidget());
}

std::string TMDIChild::formClassName() const {
  std::string name = metaObject()->className();
  size_t colon = name.rfind(':');
  return colon == std::string::npos ? name : name.substr(colon + 1);
}

std::string TMDIChild::formName() const {
  if (!objectName().isEmpty()) return ss(objectName());
  std::string cls = formClassName();
  return !cls.empty() && cls[0] == 'T' ? cls.substr(1) : cls;
}

void TMDIChild::bringToFront() {
  if (QMdiSubWindow* sub = subWindow()) {
    if (sub->isMinimized()) sub->showNormal();
    if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
    sub->raise();
  } else {
    raise();
    activateWindow();
  }
  setFocus();
}

void TMDIChild::showModal() {
  QPointer<TMDIChild> self(this);
  setWindowModality(Qt::ApplicationModal);
  show();
  QEventLoop loop;
  connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
  if (self) loop.exec();
}

void TMDIChild::OpenData() {
  dataHook();
}

void TMDIChild::bindDataSet(db::DataSet& ds) {
  DataSetHandlers::bind(ds, *errorDB_);
  auto report = [this](db::DataSet& d, const Error& e) { reportError(e, &d); };
  ds.onPostError = report;
  ds.onEditError = report;
  ds.onDeleteError = report;
  ds.onReconcileError = report;
  editsDataSet(ds);
}

void TMDIChild::editsDataSet(db::DataSet& ds, std::function<bool()> postRule) {
  for (auto& [known, rule] : edited_)
    if (known == &ds) {
      if (postRule) rule = std::move(postRule);
      return;
    }
  edited_.emplace_back(&ds, std::move(postRule));
}

std::vector<db::DataSet*> TMDIChild::gridDataSets() const {
  std::vector<db::DataSet*> out;
  for (TDBGridEh* grid : findChildren<TDBGridEh*>())
    if (db::DataSet* ds = grid->dataSet()) out.push_back(ds);
  return out;
}

bool TMDIChild::postEdits() {
  for (TDBGridEh* grid : findChildren<TDBGridEh*>())
    if (!grid->commitEdit()) return false;
  auto editing = [](const db::DataSet& ds) {
    return ds.state() == db::DataSet::State::Edit || ds.state() == db::DataSet::State::Insert;
  };
  auto post = [&](db::DataSet& ds, const std::function<bool()>& rule) {
    if (!editing(ds)) return true;
    if (rule) return rule();
    return guarded(uiPrompter(), [&ds] { ds.checkBrowseMode(); });
  };
  std::vector<db::DataSet*> done;
  for (auto& [ds, rule] : edited_) {
    done.push_back(ds);
    if (!post(*ds, rule)) return false;
  }
  for (db::DataSet* ds : gridDataSets()) {
    if (std::find(done.begin(), done.end(), ds) != done.end()) continue;
    done.push_back(ds);
    if (!post(*ds, {})) return false;
  }
  return true;
}

bool TMDIChild::usesConnection(const db::Connection& connection) const {
  for (const auto& [ds, rule] : edited_)
    if (ds->connection() == &connection) return true;
  for (db::DataSet* ds : gridDataSets())
    if (ds->connection() == &connection) return true;
  return false;
}

bool TMDIChild::closeWindowsUsing(QMdiArea* owner, const db::Connection& connection) {
  std::vector<TMDIChild*> windows = documentWindows(owner);
  bool all = true;
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    TMDIChild* w = *it;
    if (!w->usesConnection(connection)) continue;
    QPointer<QMdiSubWindow> sub = w->subWindow();
    if (!sub || !sub->close()) all = false;
  }
  return all;
}

void TMDIChild::MyAfterPost(db::DataSet& ds) {
  DataSetHandlers::myAfterPost(ds);
}

void TMDIChild::MyAfterDelete(db::DataSet& ds) {
  DataSetHandlers::myAfterDelete(ds);
}

void TMDIChild::reportError(const Error& e, const db::DataSet* ds) {
  std::optional<std::string> sentence = MistakeSentences::of(
      e, [this, ds](std::string_view field) { return columnCaption(ds, field); });
  errorDB_->report(e.kind(), e.message(), sentence.value_or(std::string()));
  errorDB_->show();
}

std::string TMDIChild::columnCaption(const db::DataSet* ds, std::string_view field) const {
  for (TDBGridEh* grid : findChildren<TDBGridEh*>()) {
    db::DataSet* shown = grid->dataSet();
    if (!shown || (ds && shown != ds)) continue;
    const db::Field* f = shown->findField(field);
    if (!f || grid->view()->isColumnHidden(f->index())) continue;
    return ss(grid->columnTitle(f->index()));
  }
  return {};
}

void TMDIChild::BuildSkin() {
  // Skins keep their settings only; a window has nothing to attach.
  skinBuilt_ = !NoSkinCreate;
}

void TMDIChild::RefreshSkin() {
  if (userSets().ApplicationMode == 1) resize(width(), height() + 1);
}

ScreenSize TMDIChild::screenSize(const QWidget* w) {
  QScreen* s = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (!s) return {};
  return {s->geometry().width(), s->geometry().height()};
}

FormPlacement TMDIChild::currentPlacement() const {
  FormPlacement p;
  p.className = formClassName();
  p.name = formName();
  const QWidget* frame = subWindow() ? static_cast<const QWidget*>(subWindow()) : this;
  p.state = frame->isMaximized()   ? WindowState::Maximized
            : frame->isMinimized() ? WindowState::Minimized
                                   : WindowState::Normal;
  QRect g = frame->geometry();
  p.left = g.x();
  p.top = g.y();
  p.width = g.width();
  p.height = g.height();
  return p;
}

void TMDIChild::applyPlacement(const FormPlacement& p) {
  QWidget* frame = subWindow() ? static_cast<QWidget*>(subWindow()) : this;
  if (p.state == WindowState::Normal && p.width > 0 && p.height > 0)
    frame->setGeometry(p.left, p.top, p.width, p.height);
  else if (p.state == WindowState::Normal)
    frame->move(p.left, p.top);
  if (p.state == WindowState::Maximized) frame->showMaximized();
  if (p.state == WindowState::Minimized) frame->showMinimized();
}

void TMDIChild::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (placed_) {
    if (skinBuilt_) RefreshSkin();
    return;
  }
  placed_ = true;
  if (!placement_) return;
  guarded(uiPrompter(), [&] {
    FormPlacement p = currentPlacement();
    FormPlacement before = p;
    placement_->restore(p, screenSize(this));
    if (p.state != before.state || p.left != before.left || p.top != before.top ||
        p.width != before.width || p.height != before.height)
      applyPlacement(p);
  });
  fitIntoWorkArea();
}

void TMDIChild::fitIntoWorkArea() {
  QMdiSubWindow* sub = subWindow();
  if (!sub || sub->isMaximized() || sub->isMinimized() || !sub->mdiArea()) return;
  QRect room = sub->mdiArea()->viewport()->rect();
  if (room.isEmpty()) return;
  QRect g = sub->geometry();
  int w = std::min(g.width(), room.width());
  int h = std::min(g.height(), room.height());
  QRect fitted(std::clamp(g.x(), 0, room.width() - w), std::clamp(g.y(), 0, room.height() - h), w,
               h);
  if (fitted != g) sub->setGeometry(fitted);
}

void TMDIChild::closeEvent(QCloseEvent* event) {
  if (!postEdits()) {
    event->ignore();
    return;
  }
  guarded(uiPrompter(), [&] { closing(); });
  if (placement_) {
    FormPlacement p = currentPlacement();
    guarded(uiPrompter(), [&] { placement_->save(p, screenSize(this)); });
  }
  event->accept();
}

}  // namespace klonar::framework::ui
