#pragma once
#include <QDialog>
#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;

namespace zelvane {

// "Select Communications Port": COM 1..COM 4, each showing the device it
// stands for on this computer, with a choice of the serial devices found.
class CComPortDlg : public QDialog {
  Q_OBJECT
 public:
  CComPortDlg(int comPort, const std::array<QString, 4>& devices, const QStringList& available,
              QWidget* parent = nullptr);
  int comPort() const;                       // 1..4
  std::array<QString, 4> devices() const;    // empty = the default device

 protected:
  void keyPressEvent(QKeyEvent* event) override;  // F1 does nothing here

 private:
  QButtonGroup* m_ports;
  std::array<QComboBox*, 4> m_devices{};
};

// "Zelvane Options": audible alarm and automatic get on connection.
class COptionsDlg : public QDialog {
  Q_OBJECT
 public:
  COptionsDlg(bool audibleAlarm, bool autoLoad, QWidget* parent = nullptr);
  bool audibleAlarm() const;
  bool autoLoad() const;
  // Checked: transfers go on as soon as the unit has answered.
  void setAnswerPaced(bool paced);
  bool answerPaced() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QCheckBox* m_alarm;
  QCheckBox* m_autoLoad;
  QCheckBox* m_answerPaced;
};

}  // namespace zelvane
