#include "shell/IconSet.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

// The pictures are compiled into the static library; a static library's
// resource registration is dropped by the linker unless called by name.
static void registerPictures() { Q_INIT_RESOURCE(zelvane); }

namespace zelvane {
namespace {
void ensurePictures() {
  static const bool registered = (registerPictures(), true);
  (void)registered;
}
}  // namespace

QString iconPath(IconRole role) {
  static const char* const names[] = {
      "lamp_ready", "lamp_notready", "lamp_remote_on", "lamp_remote_off", "lamp_alert", "lamp_noalert",
      "on_dark", "on_lit", "off_dark", "off_lit", "test", "status", "get", "send", "send_hi",
      "xfer_get", "xfer_send", "pc_pressed", "pc_released", "panel_pressed", "panel_released",
      "file_new", "file_open", "file_save", "file_print",
      "tab_encoder", "tab_gun", "tab_setup", "tab_programs", "tab_pattern", "tab_runup", "tab_options",
      "unit_listed", "unit_unlisted", "scan_blank", "reenable_current", "reenable_next", "team", "zelvane", "trigger",
  };
  return QString(":/icons/%1.svg").arg(names[static_cast<int>(role)]);
}

QIcon icon(IconRole role) {
  ensurePictures();
  static QHash<int, QIcon> cache;
  const int key = static_cast<int>(role);
  auto it = cache.find(key);
  if (it == cache.end()) {
    QIcon made(iconPath(role));
    // ON and OFF keep their colours while available (lit or not); while the
    // unit cannot take them they show a picture of their own, since the
    // style's greying of a light tile looks much like the available one.
    if (role == IconRole::OnDark || role == IconRole::OnLit)
      made.addFile(":/icons/on_unavailable.svg", QSize(), QIcon::Disabled);
    if (role == IconRole::OffDark || role == IconRole::OffLit)
      made.addFile(":/icons/off_unavailable.svg", QSize(), QIcon::Disabled);
    it = cache.insert(key, made);
  }
  return *it;
}

QIcon animationFrame(int frame) {
  ensurePictures();
  return QIcon(QString(":/icons/anim_%1.svg").arg(qBound(0, frame, 9))); }
QIcon upgradeFrame(int frame) {
  ensurePictures();
  return QIcon(QString(":/icons/upgrade_%1.svg").arg(qBound(0, frame, 4))); }
QIcon scanFrame(int frame) {
  ensurePictures();
  return QIcon(QString(":/icons/scan_%1.svg").arg(qBound(0, frame, 3))); }

QPixmap picture(const QString& name, QSize size) {
  ensurePictures();
  QPixmap pm(size);
  pm.fill(Qt::transparent);
  QSvgRenderer renderer(QString(":/icons/%1.svg").arg(name));
  QPainter p(&pm);
  renderer.render(&p);
  return pm;
}

}  // namespace zelvane
