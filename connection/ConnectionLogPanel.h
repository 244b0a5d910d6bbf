#pragma once
// A small dockable panel that lists the connection's steps with their times,
// the problems marked, so a technician sees why the unit is not online.

#include <QDockWidget>
#include <cstdint>

class QListWidget;

namespace zelvane {

class ConnectionLog;

class ConnectionLogPanel : public QDockWidget {
  Q_OBJECT
 public:
  explicit ConnectionLogPanel(QWidget* parent = nullptr);

  // Shows the log; does nothing when it has not changed since the last call.
  void showLog(const ConnectionLog& log);
  QListWidget* list() const { return m_list; }

 private:
  QListWidget* m_list;
  uint64_t m_shownRevision = 0;
  bool m_shownOnce = false;
};

}  // namespace zelvane
