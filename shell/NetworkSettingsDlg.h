#pragma once
#include <QDialog>
#include <QTimer>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zelvane {

class CNetworkScanDlg;

// What the Network Settings dialog may read and change in the link state.
// Listing changes take effect at once (also if the dialog is cancelled).
class NetworkAccess {
 public:
  virtual ~NetworkAccess() = default;
  virtual bool unitListed(int unit) const = 0;
  virtual void setUnitListed(int unit, bool listed) = 0;
  virtual bool pcControl() const = 0;
  // Forget every unit and go off line, so the handshake looks for one again.
  virtual void startScan() = 0;
  // One step of the scan animation; true when a unit answered and the scan ended.
  virtual bool scanTick() = 0;
  virtual int scanPlacesLit() const = 0;
  virtual void stopScan() = 0;
  virtual void beep() = 0;
};

// The Network Settings dialog: unit names and listing per address 0..F,
// control on power up, and the network scan.
class CNetworkSettingsDlg : public QDialog {
  Q_OBJECT
 public:
  CNetworkSettingsDlg(NetworkAccess& network, const std::array<QString, 16>& names, bool pcOnPowerUp,
                      QWidget* parent = nullptr);

  std::array<QString, 16> names() const;
  bool pcOnPowerUp() const;
  QPushButton* addButton(int unit) const { return m_add[unit]; }
  QPushButton* removeButton(int unit) const { return m_remove[unit]; }
  QPushButton* scanButton() const { return m_scan; }
  CNetworkScanDlg* scanWindow() const { return m_scanWindow; }

 private:
  void refreshRows();
  void scan();
  void scanTick();

  NetworkAccess& m_network;
  QCheckBox* m_pcOnPowerUp;
  std::array<QLineEdit*, 16> m_names{};
  std::array<QLabel*, 16> m_pictures{};
  std::array<QPushButton*, 16> m_add{};
  std::array<QPushButton*, 16> m_remove{};
  QPushButton* m_scan;
  CNetworkScanDlg* m_scanWindow = nullptr;
  QTimer m_scanTimer;
};

}  // namespace zelvane
