#pragma once
#include <QObject>
#include <QPointer>
#include <QStringList>

class QWidget;

namespace zelvane {

// Shows the link library's own messages ("ERROR", "OOPS!") as modal boxes on
// the user-interface thread. The library calls from its link thread, which
// must go on answering the line: the message is only posted, never waited
// for, and a message already waiting is not queued twice.
class LinkMessageBoxes : public QObject {
  Q_OBJECT
 public:
  explicit LinkMessageBoxes(QWidget* owner);
  ~LinkMessageBoxes() override;
  int shownCount() const { return m_shown; }

 private:
  static void receive(const char* title, const char* text, void* context);
  void enqueue(const QString& title, const QString& text);
  void showNext();

  QPointer<QWidget> m_owner;
  QList<QPair<QString, QString>> m_pending;
  bool m_showing = false;
  int m_shown = 0;
};

}  // namespace zelvane
