#pragma once
#include <QLineEdit>
#include <optional>

namespace zelvane {

// The numeric edit of the editor pages: shows its number with a fixed count
// of decimals once the technician leaves it, and reports Enter to its page
// (with the page's notify code) instead of letting the dialog's default
// button take it. Characters are not filtered: the page validates.
class CNumEdit : public QLineEdit {
  Q_OBJECT
 public:
  // A code no page acts on until the page gives its own.
  static constexpr int kNoNotifyCode = -1;

  explicit CNumEdit(QWidget* parent = nullptr);
  void setNotifyCode(int code) { m_notifyCode = code; }
  int notifyCode() const { return m_notifyCode; }
  // 0..4 decimals; any other value leaves the text as typed.
  void setDecimals(int decimals) { m_decimals = decimals; }
  int decimals() const { return m_decimals; }
  // Shows a value with the current decimals.
  void setValue(double value);
  // The text read as a number the way the field reads it on leaving: leading
  // blanks skipped, a comma taken as the decimal point, reading stops at the
  // first character that is not part of a number, no number at all reads as
  // 0. Nothing for a text no field may hold ("nan", "inf", beyond a float):
  // the page refuses it with its own message.
  static std::optional<float> leadingNumber(const QString& text);
  static QString formatted(double value, int decimals);
  // Whether the technician typed in the field since the page last showed a
  // value in it: a value only shown (rounded to the field's decimals) is not
  // read back over the exact one the page holds.
  bool userEdited() const { return m_userEdited; }

 signals:
  void enterPressed(int notifyCode, CNumEdit* edit);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  int m_notifyCode = kNoNotifyCode;
  int m_decimals = 0;
  bool m_userEdited = false;
};

}  // namespace zelvane
