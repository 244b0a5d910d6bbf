#include "editors/CNumEdit.h"

#include <QKeyEvent>
#include <cstdlib>

namespace zelvane {

CNumEdit::CNumEdit(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textEdited, this, [this] { m_userEdited = true; });
}

float CNumEdit::leadingNumber(const QString& text) {
  const QByteArray bytes = text.toLatin1();
  return std::strtof(bytes.constData(), nullptr);
}

QString CNumEdit::formatted(double value, int decimals) { return QString::number(value, 'f', decimals); }

void CNumEdit::setValue(double value) {
  m_userEdited = false;
  setText(m_decimals >= 0 && m_decimals <= 4 ? formatted(value, m_decimals) : QString::number(value, 'g', 6));
}

void CNumEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Taken here: neither the text nor the dialog's default button sees it.
    event->accept();
    emit enterPressed(m_notifyCode, this);
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void CNumEdit::focusOutEvent(QFocusEvent* event) {
  if (m_decimals >= 0 && m_decimals <= 4 && !isReadOnly())
    setText(formatted(leadingNumber(text()), m_decimals));
  QLineEdit::focusOutEvent(event);
}

}  // namespace zelvane
