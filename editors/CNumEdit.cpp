#include "editors/CNumEdit.h"

#include <QKeyEvent>

#include "model/NumberText.h"

namespace zelvane {

CNumEdit::CNumEdit(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textEdited, this, [this] { m_userEdited = true; });
}

std::optional<float> CNumEdit::leadingNumber(const QString& text) {
  const LeadingNumber number = ReadLeadingNumber(text.toStdString());
  if (!number.finite) return std::nullopt;
  return static_cast<float>(number.value);
}

// QString::number writes the program's own format whatever the desktop's language.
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
  // A text no field may hold stays as typed, for the page to refuse by name.
  if (m_decimals >= 0 && m_decimals <= 4 && !isReadOnly())
    if (const std::optional<float> value = leadingNumber(text())) setText(formatted(*value, m_decimals));
  QLineEdit::focusOutEvent(event);
}

}  // namespace zelvane
