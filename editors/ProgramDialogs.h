#pragma once
#include <QDialog>

class QBoxLayout;
class QComboBox;
class QLineEdit;

namespace zelvane {

// Shared base of the small modal dialogs: F1 is swallowed (they have no help).
class SmallDialog : public QDialog {
  Q_OBJECT
 public:
  using QDialog::QDialog;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void addOkCancel(QBoxLayout* layout);
};

// "New Program": number 1..49 and a description of at most 64 characters.
class CNewProgramDlg : public SmallDialog {
  Q_OBJECT
 public:
  CNewProgramDlg(int number, const QString& description, QWidget* parent = nullptr);
  int number() const { return m_number; }
  QString description() const;
  // Rename lets the number change; New only shows the number it will take.
  void setNumberEditable(bool editable);
  QLineEdit* numberEdit() const { return m_numberEdit; }
  QLineEdit* descriptionEdit() const { return m_descriptionEdit; }
  void accept() override;

 private:
  QLineEdit* m_numberEdit;
  QLineEdit* m_descriptionEdit;
  int m_number = 0;
};

// "Copy Selected Program": destination 1..N (N the next free number, -1 = full)
// and a description.
class CCopyProgramDlg : public SmallDialog {
  Q_OBJECT
 public:
  CCopyProgramDlg(int nextFree, const QString& description, QWidget* parent = nullptr);
  QString destination() const;
  QString description() const;
  QComboBox* destinationList() const { return m_destination; }
  QLineEdit* descriptionEdit() const { return m_descriptionEdit; }
  void accept() override;

 private:
  QComboBox* m_destination;
  QLineEdit* m_descriptionEdit;
};

// "Enter New Limits": Min 0..10000 and Max 1..10000 with their unit labels.
class CLimitsDlg : public SmallDialog {
  Q_OBJECT
 public:
  CLimitsDlg(double minValue, double maxValue, const QString& minUnit, const QString& maxUnit,
             QWidget* parent = nullptr);
  double minValue() const { return m_min; }
  double maxValue() const { return m_max; }
  QLineEdit* minEdit() const { return m_minEdit; }
  QLineEdit* maxEdit() const { return m_maxEdit; }
  void accept() override;

 private:
  QLineEdit* m_minEdit;
  QLineEdit* m_maxEdit;
  double m_min = 0;
  double m_max = 0;
};

}  // namespace zelvane
