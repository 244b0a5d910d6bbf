#pragma once
#include <QString>
#include <QStringList>
#include <array>

class QSettings;

namespace zelvane {

// The program's persistent settings as held in memory between start and exit.
struct AppSettings {
  static constexpr int kUnits = 16;
  static constexpr int kComPorts = 4;     // the COM Port dialog offers COM 1..COM 4
  static constexpr int kRecentFiles = 4;

  int units = 0;              // g_nUnits: 0 Metric, 1 English
  int comPort = 1;            // g_nComPort: 1 = COM1
  bool audibleAlarm = true;   // m_bAudibleAlarm
  bool autoLoad = true;       // g_bAutoLoad
  bool steadyPace = false;    // transfers step once per heartbeat instead of on the unit's answers
  int controlSource = 1;      // g_nControlSource: 1 this program, 0 the operator panel
  int selectedUnit = -1;      // m_nSelUnit, -1 none
  std::array<bool, kUnits> unitInNetwork{};
  std::array<QString, kUnits> unitName;
  // Device chosen for COM1..COM4 on this computer; empty = the link's default.
  std::array<QString, kComPorts> portDevice;
  QStringList recentFiles;    // most recent first, at most kRecentFiles
};

// The per-user store: QSettings("Ostrand Applications", "Zelvane").
QSettings* openSettingsStore();

// Reads every value; absent or out-of-range values take their defaults, so a
// damaged store can never select a port, unit or unit system that does not exist.
AppSettings readSettings(QSettings& store);
void writeSettings(QSettings& store, const AppSettings& settings);

// The recent-file list on its own: the framework keeps it up to date as files open.
QStringList readRecentFiles(QSettings& store);
void writeRecentFiles(QSettings& store, const QStringList& files);
// Puts path first, drops duplicates (same file) and keeps at most kRecentFiles.
QStringList addRecentFile(QStringList files, const QString& path);

}  // namespace zelvane
