/*
 * Carries messages from the link library's callback to modal warning boxes, which open one at a
 * time in order of arrival.
 */
#include "shell/LinkMessages.h"

#include <QMessageBox>
#include <QMetaObject>
#include <QWidget>

#include "link/SerialBridge.h"

namespace zelvane {

LinkMessageBoxes::LinkMessageBoxes(QWidget* owner) : QObject(owner), m_owner(owner) {
  SetMessageHandler(&LinkMessageBoxes::receive, this);
}

LinkMessageBoxes::~LinkMessageBoxes() { SetMessageHandler(nullptr, nullptr); }

void LinkMessageBoxes::receive(const char* title, const char* text, void* context) {
  auto* self = static_cast<LinkMessageBoxes*>(context);
  // Copied here because the caller's buffers may be gone when the queued call runs.
  const QString t = QString::fromLocal8Bit(title ? title : "");
  const QString m = QString::fromLocal8Bit(text ? text : "");
  // Queued: runs later on the thread that owns the object (the UI thread).
  QMetaObject::invokeMethod(self, [self, t, m] { self->enqueue(t, m); }, Qt::QueuedConnection);
}

void LinkMessageBoxes::enqueue(const QString& title, const QString& text) {
  const QPair<QString, QString> message{title, text};
  // The message on screen stays in the list until its box closes, so a repeat is dropped then too.
  if (m_pending.contains(message)) return;
  m_pending << message;
  if (!m_showing) showNext();
}

void LinkMessageBoxes::showNext() {
  m_showing = true;
  while (!m_pending.isEmpty()) {
    const auto [title, text] = m_pending.first();
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, m_owner);
    box.setObjectName("LinkMessageBox");
    ++m_shown;
    // exec() runs a nested event loop in which enqueue() may append; m_showing keeps it from
    // opening a second box.
    box.exec();
    m_pending.removeFirst();
  }
  m_showing = false;
}

}  // namespace zelvane
