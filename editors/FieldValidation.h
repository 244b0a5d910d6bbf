#pragma once
#include <QString>

class QLineEdit;
class QTextEdit;
class QPlainTextEdit;
class QWidget;

namespace zelvane {

// Field checks with the messages technicians know from the dialogs: on a
// failure the message box is shown, the field gets the focus with its text
// selected, and the caller leaves the dialog or page open.
bool validateInt(QLineEdit* field, int lo, int hi, int* value);
bool validateNumber(QLineEdit* field, double lo, double hi, double* value);
bool validateMaxChars(QWidget* field, const QString& text, int maxChars);

QString intRangeMessage(int lo, int hi);
QString numberRangeMessage(double lo, double hi);
QString maxCharsMessage(int maxChars);

// The editor pages' checks tell a text that is no number at all ("Please
// enter an integer." / "Please enter a number.") from one out of range; a
// number is compared as the float the page keeps, so 393.7 passes 393.7.
bool checkIntField(QLineEdit* field, int lo, int hi, int* value);
bool checkNumberField(QLineEdit* field, double lo, double hi, double* value);
// Bounds in their shortest form: "0.1", "393.7", "10000".
QString shortestNumber(double value);

}  // namespace zelvane
