/*
 * Builds three small modal dialogs and checks their fields when OK is pressed. The OK button
 * reaches the accept() of the concrete dialog, which returns early while a check fails and so
 * keeps the dialog open. Once the checks pass, any parsed numbers go into members and
 * QDialog::accept() closes it. Callers read those numbers after exec() has returned Accepted;
 * descriptions come straight from the edit.
 */
#include "editors/ProgramDialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "editors/FieldValidation.h"

namespace zelvane {

void SmallDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) return;
  QDialog::keyPressEvent(event);
}

// accept() is virtual, so connecting to QDialog::accept still runs the override with its checks.
// Call this last when building a dialog, so that the buttons end up below the fields.
void SmallDialog::addOkCancel(QBoxLayout* layout) {
  auto* b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(b, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(b, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(b);
}

CNewProgramDlg::CNewProgramDlg(int number, const QString& description, QWidget* parent) : SmallDialog(parent) {
  setObjectName("NewProgramDialog");
  setWindowTitle("New Program");
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  m_numberEdit = new QLineEdit(QString::number(number), this);
  m_numberEdit->setObjectName("IDC_PROGRAM_NUMBER");
  // digits only, as the field always took; the range is checked on OK
  m_numberEdit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), m_numberEdit));
  m_descriptionEdit = new QLineEdit(description, this);
  m_descriptionEdit->setObjectName("IDC_DESCRIPTION");
  form->addRow("Program Number", m_numberEdit);
  form->addRow("Description", m_descriptionEdit);
  layout->addLayout(form);
  addOkCancel(layout);
}

QString CNewProgramDlg::description() const { return m_descriptionEdit->text(); }

// The number goes through a local, so number() stays 0 until both fields have passed.
void CNewProgramDlg::accept() {
  int n = 0;
  if (!validateInt(m_numberEdit, 1, 49, &n)) return;
  if (!validateMaxChars(m_descriptionEdit, m_descriptionEdit->text(), 64)) return;
  m_number = n;
  QDialog::accept();
}

CCopyProgramDlg::CCopyProgramDlg(int nextFree, const QString& description, QWidget* parent) : SmallDialog(parent) {
  setObjectName("CopyProgramDialog");
  setWindowTitle("Copy Selected Program");
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  m_destination = new QComboBox(this);
  m_destination->setObjectName("IDC_DESTINATION");
  // With 7 as the next free number the list offers 1 to 7; with -1 it offers all 49, each of them
  // a possible overwrite.
  const int last = nextFree == -1 ? 49 : qBound(1, nextFree, 49);
  for (int i = 1; i <= last; ++i) m_destination->addItem(QString::number(i));
  // Indexes start at 0, so the highest number offered, 7 in that case, sits at index 6.
  m_destination->setCurrentIndex(last - 1);
  m_descriptionEdit = new QLineEdit(description, this);
  m_descriptionEdit->setObjectName("IDC_DESCRIPTION");
  form->addRow("Destination Program Number", m_destination);
  form->addRow("Description", m_descriptionEdit);
  layout->addLayout(form);
  addOkCancel(layout);
}

QString CCopyProgramDlg::destination() const { return m_destination->currentText(); }
QString CCopyProgramDlg::description() const { return m_descriptionEdit->text(); }

void CCopyProgramDlg::accept() {
  if (!validateMaxChars(m_descriptionEdit, m_descriptionEdit->text(), 64)) return;
  QDialog::accept();
}

CLimitsDlg::CLimitsDlg(double minValue, double maxValue, const QString& minUnit, const QString& maxUnit,
                       QWidget* parent)
    : SmallDialog(parent) {
  setObjectName("LimitsDialog");
  setWindowTitle("Enter New Limits");
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  // Takes the edit pointer by reference, so that one call creates the widget, sets the member and
  // returns the line for the form to own.
  auto row = [&](QLineEdit*& edit, const char* name, double value, const QString& unit) {
    edit = new QLineEdit(QString::number(value, 'g', 10), this);
    edit->setObjectName(name);
    auto* line = new QHBoxLayout;
    line->addWidget(edit);
    line->addWidget(new QLabel(unit.left(25), this));
    return line;
  };
  form->addRow("Min", row(m_minEdit, "IDC_MIN", minValue, minUnit));
  form->addRow("Max", row(m_maxEdit, "IDC_MAX", maxValue, maxUnit));
  layout->addLayout(form);
  addOkCancel(layout);
}

// Both fields are parsed before either is stored: a bad Max leaves the earlier Min in place too.
void CLimitsDlg::accept() {
  double lo = 0, hi = 0;
  if (!validateNumber(m_minEdit, 0, 10000, &lo)) return;
  if (!validateNumber(m_maxEdit, 1, 10000, &hi)) return;
  m_min = lo;
  m_max = hi;
  QDialog::accept();
}

void CNewProgramDlg::setNumberEditable(bool editable) {
  // Read-only still leaves the number in the field, where accept() reads it in both modes.
  m_numberEdit->setReadOnly(!editable);
  (editable ? m_numberEdit : m_descriptionEdit)->setFocus();
}

}  // namespace zelvane
