/*
 * Reads a field's text, checks it against inclusive limits and, on failure, shows a warning and
 * returns the technician to the field. The result is written through the pointer only on success,
 * so a caller's old value survives a refusal. The validate functions give one message for any bad
 * entry, while the check functions first tell text that is no number from a number out of range.
 */
#include "editors/FieldValidation.h"

#include <QLineEdit>
#include <QApplication>
#include <QMessageBox>
#include <optional>

#include "model/NumberText.h"

namespace zelvane {
namespace {

// The box is modal, so the focus is set after it closes. Widgets other than a line edit get the
// focus without a selection.
void refuse(QWidget* field, const QString& message) {
  QMessageBox::warning(field->window(), "Zelvane", message);
  field->setFocus(Qt::OtherFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
}

// Ten significant digits keep a bound such as 1234567 out of exponent form, and trailing zeros are
// dropped.
QString plainNumber(double v) { return QString::number(v, 'g', 10); }

// The field's text as a finite number, a comma counting as the decimal point.
std::optional<double> fieldNumber(const QLineEdit* field) { return ReadWholeNumber(field->text().toStdString()); }

}  // namespace

QString intRangeMessage(int lo, int hi) {
  return QString("Please enter an integer between %1 and %2.").arg(lo).arg(hi);
}
QString numberRangeMessage(double lo, double hi) {
  return QString("Please enter a number between %1 and %2.").arg(plainNumber(lo), plainNumber(hi));
}
QString maxCharsMessage(int maxChars) { return QString("Please enter no more than %1 characters.").arg(maxChars); }

bool validateInt(QLineEdit* field, int lo, int hi, int* value) {
  bool ok = false;
  // An empty text, "12.5" and a number too large for an int all leave ok false.
  const int v = field->text().trimmed().toInt(&ok);
  if (!ok || v < lo || v > hi) {
    refuse(field, intRangeMessage(lo, hi));
    return false;
  }
  *value = v;
  return true;
}

bool validateNumber(QLineEdit* field, double lo, double hi, double* value) {
  const std::optional<double> number = fieldNumber(field);
  const double v = number.value_or(0.0);
  // Written as a negated test so that NaN would be refused as well. The 0.0 standing in for
  // unreadable text does not reach the caller.
  if (!number || !(v >= lo && v <= hi)) {
    refuse(field, numberRangeMessage(lo, hi));
    return false;
  }
  *value = v;
  return true;
}

// The limit itself is allowed.
bool validateMaxChars(QWidget* field, const QString& text, int maxChars) {
  if (text.size() <= maxChars) return true;
  refuse(field, maxCharsMessage(maxChars));
  return false;
}

QString shortestNumber(double value) { return plainNumber(value); }

bool checkIntField(QLineEdit* field, int lo, int hi, int* value) {
  bool ok = false;
  const int v = field->text().trimmed().toInt(&ok);
  // A number too large for an int also gets this message, not the range one.
  if (!ok) {
    refuse(field, "Please enter an integer.");
    return false;
  }
  if (v < lo || v > hi) {
    refuse(field, intRangeMessage(lo, hi));
    return false;
  }
  *value = v;
  return true;
}

bool checkNumberField(QLineEdit* field, double lo, double hi, double* value) {
  const std::optional<double> number = fieldNumber(field);
  if (!number) {
    refuse(field, "Please enter a number.");
    return false;
  }
  // Compared as the float the page keeps, so 393.7 typed passes a 393.7 bound.
  const double v = *number;
  const float f = static_cast<float>(v);
  // The bounds are narrowed as well, so both sides round alike. With a bound of 393.7, a typed
  // 393.70001 becomes the same float and passes, and the caller receives the unrounded double.
  if (!(f >= static_cast<float>(lo) && f <= static_cast<float>(hi))) {
    refuse(field, numberRangeMessage(lo, hi));
    return false;
  }
  *value = v;
  return true;
}

}  // namespace zelvane
