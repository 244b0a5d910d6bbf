/*
 * Provides two settings dialogs that keep their values in their widgets and store nothing
 * themselves: the caller passes the current settings in and reads the getters afterwards. In the
 * port dialog the item data ties what is shown to what is meant: a listed device carries its path,
 * while the first entry carries an empty string for "no device chosen". devices turns the text in
 * each box back into such a value.
 */
#include "shell/SettingsDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "shell/SerialPortList.h"

namespace zelvane {
namespace {

// The box belongs to the given dialog, but the caller still has to put it into a layout.
QDialogButtonBox* okCancel(QDialog* d) {
  auto* b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, d);
  QObject::connect(b, &QDialogButtonBox::accepted, d, &QDialog::accept);
  QObject::connect(b, &QDialogButtonBox::rejected, d, &QDialog::reject);
  return b;
}

const char* const kDefaultMark = " (default)";

}  // namespace

CComPortDlg::CComPortDlg(int comPort, const std::array<QString, 4>& devices, const QStringList& available,
                         QWidget* parent)
    : QDialog(parent) {
  setObjectName("ComPortDialog");
  setWindowTitle("Select Communications Port");
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox("Communications Port", this);
  auto* grid = new QGridLayout(group);
  m_ports = new QButtonGroup(this);
  grid->addWidget(new QLabel("Device on this computer", group), 0, 1);
  for (int i = 0; i < 4; ++i) {
    auto* radio = new QRadioButton(QString("COM %1").arg(i + 1), group);
    radio->setObjectName(QString("IDC_COM%1").arg(i + 1));
    // The button id is one less than the COM number; comPort adds the one back.
    m_ports->addButton(radio, i);
    auto* device = new QComboBox(group);
    device->setObjectName(QString("IDC_COM%1_DEVICE").arg(i + 1));
    device->setEditable(true);
    device->setMinimumWidth(260);
    const QString fallback = defaultDeviceFor(i + 1);
    // Shows the default device with its source but carries an empty string, so choosing it follows
    // the default even if that changes later, instead of fixing the present path.
    device->addItem(defaultDeviceLabel(i + 1), QString());
    // The default device is skipped here, as the first entry already offers it.
    for (const QString& d : available)
      if (d != fallback) device->addItem(d, d);
    if (!devices[i].isEmpty()) {
      int at = device->findData(devices[i]);
      // A saved device that is not in the list, such as an adapter unplugged now, gets its own
      // entry; otherwise the box would stay on the default and OK would lose the setting.
      if (at < 0) {
        device->addItem(devices[i], devices[i]);
        at = device->count() - 1;
      }
      device->setCurrentIndex(at);
    }
    m_devices[i] = device;
    grid->addWidget(radio, i + 1, 0);
    grid->addWidget(device, i + 1, 1);
  }
  // A number outside 1 to 4 leaves no button checked, and comPort then answers 1.
  if (comPort >= 1 && comPort <= 4) m_ports->button(comPort - 1)->setChecked(true);
  layout->addWidget(group);
  layout->addWidget(okCancel(this));
}

int CComPortDlg::comPort() const { return m_ports->checkedId() < 0 ? 1 : m_ports->checkedId() + 1; }

std::array<QString, 4> CComPortDlg::devices() const {
  std::array<QString, 4> out;
  for (int i = 0; i < 4; ++i) {
    QComboBox* box = m_devices[i];
    // The box is editable, so its text can differ from the selected entry. Searching by the text
    // lets what the user typed decide, and not the index selected before.
    const int at = box->findText(box->currentText());
    // A typed path that is not in the list is taken as the user wrote it.
    out[i] = at >= 0 ? box->itemData(at).toString() : box->currentText().trimmed();
    // Typed text can also be a default label instead of a path. "/dev/ttyS9 (default)" is no
    // device name, so it is turned into the empty string that stands for the default.
    if (out[i] == box->itemText(0) || out[i].endsWith(kDefaultMark)) out[i].clear();
  }
  return out;
}

void CComPortDlg::keyPressEvent(QKeyEvent* event) {
  // F1 is used up here and does not reach QDialog; other keys, such as Escape and Enter, must be
  // passed on or they would stop working.
  if (event->key() == Qt::Key_F1) return;
  QDialog::keyPressEvent(event);
}

COptionsDlg::COptionsDlg(bool audibleAlarm, bool autoLoad, QWidget* parent) : QDialog(parent) {
  setObjectName("OptionsDialog");
  setWindowTitle("Zelvane Options");
  auto* layout = new QVBoxLayout(this);
  m_alarm = new QCheckBox("Give Audible Alarms For Faults and Warning Conditions", this);
  m_alarm->setObjectName("IDC_AUDIBLE_ALARM");
  m_alarm->setChecked(audibleAlarm);
  m_autoLoad = new QCheckBox("Automatically Get Project From Unit When Communications Established", this);
  m_autoLoad->setObjectName("IDC_AUTO_LOAD");
  m_autoLoad->setChecked(autoLoad);
  m_answerPaced = new QCheckBox("Go On As Soon As The Unit Answers (uncheck for a unit that needs more time)", this);
  m_answerPaced->setObjectName("IDC_ANSWER_PACED");
  // The constructor takes no value for this option, so it starts checked; a caller with another
  // setting has to call setAnswerPaced before showing the dialog.
  m_answerPaced->setChecked(true);
  layout->addWidget(m_alarm);
  layout->addWidget(m_autoLoad);
  layout->addWidget(m_answerPaced);
  layout->addWidget(okCancel(this));
}

bool COptionsDlg::audibleAlarm() const { return m_alarm->isChecked(); }
bool COptionsDlg::autoLoad() const { return m_autoLoad->isChecked(); }
void COptionsDlg::setAnswerPaced(bool paced) { m_answerPaced->setChecked(paced); }
bool COptionsDlg::answerPaced() const { return m_answerPaced->isChecked(); }

void COptionsDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) return;
  QDialog::keyPressEvent(event);
}

}  // namespace zelvane
