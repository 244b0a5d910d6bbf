/*
 * Carries the settings between memory and a QSettings store. Numbers and flags are read through a
 * range check with a default, flags being kept as 0 or 1, while device and unit names are plain
 * text. The recent files sit in a group of their own under keys counted from 1, and their
 * functions open and close that group themselves, so they must be called with no group open.
 */
#include "shell/AppSettings.h"

#include <QFileInfo>
#include <QSettings>

namespace zelvane {
namespace {

int readInt(QSettings& s, const QString& key, int fallback, int lo, int hi) {
  bool ok = false;
  const int v = s.value(key, fallback).toInt(&ok);
  // toInt clears ok for text that is no number. With a range of 1 to 4 and a fallback of 1, a
  // stored 9 gives 1.
  return ok && v >= lo && v <= hi ? v : fallback;
}

bool readFlag(QSettings& s, const QString& key, bool fallback) {
  return readInt(s, key, fallback ? 1 : 0, 0, 1) != 0;
}

}  // namespace

// The store has no parent, so whoever calls this has to delete it.
QSettings* openSettingsStore() { return new QSettings("Ostrand Applications", "Zelvane"); }

AppSettings readSettings(QSettings& s) {
  AppSettings a;
  s.beginGroup("Settings");
  a.units = readInt(s, "Units", 0, 0, 1);
  a.comPort = readInt(s, "COMPort", 1, 1, AppSettings::kComPorts);
  a.audibleAlarm = readFlag(s, "AudibleAlarm", true);
  a.autoLoad = readFlag(s, "AutoLoad", true);
  a.steadyPace = readFlag(s, "SteadyPace", false);
  a.controlSource = readInt(s, "ControlSource", 1, 0, 1);
  a.selectedUnit = readInt(s, "EngineBeingControlled", -1, -1, AppSettings::kUnits - 1);
  for (int i = 0; i < AppSettings::kComPorts; ++i)
    a.portDevice[i] = s.value(QString("COM%1Device").arg(i + 1)).toString();
  s.endGroup();
  s.beginGroup("Network");
  for (int n = 0; n < AppSettings::kUnits; ++n) {
    a.unitInNetwork[n] = readFlag(s, QString("Engine%1Present").arg(n + 1), false);
    // Names are cut to 16 characters here, on reading; writing stores them uncut.
    a.unitName[n] = s.value(QString("Engine%1Name").arg(n + 1)).toString().left(16);
  }
  s.endGroup();
  a.recentFiles = readRecentFiles(s);
  return a;
}

void writeSettings(QSettings& s, const AppSettings& a) {
  s.beginGroup("Settings");
  s.setValue("Units", a.units);
  s.setValue("COMPort", a.comPort);
  s.setValue("AudibleAlarm", a.audibleAlarm ? 1 : 0);
  s.setValue("AutoLoad", a.autoLoad ? 1 : 0);
  s.setValue("SteadyPace", a.steadyPace ? 1 : 0);
  s.setValue("ControlSource", a.controlSource);
  s.setValue("EngineBeingControlled", a.selectedUnit);
  for (int i = 0; i < AppSettings::kComPorts; ++i) {
    const QString key = QString("COM%1Device").arg(i + 1);
    // Without the removal, a device stored earlier would come back at the next read.
    if (a.portDevice[i].isEmpty())
      s.remove(key);
    else
      s.setValue(key, a.portDevice[i]);
  }
  s.endGroup();
  s.beginGroup("Network");
  for (int n = 0; n < AppSettings::kUnits; ++n) {
    s.setValue(QString("Engine%1Present").arg(n + 1), a.unitInNetwork[n] ? 1 : 0);
    s.setValue(QString("Engine%1Name").arg(n + 1), a.unitName[n]);
  }
  s.endGroup();
  writeRecentFiles(s, a.recentFiles);
  s.sync();
}

QStringList readRecentFiles(QSettings& s) {
  QStringList files;
  s.beginGroup("Recent File List");
  for (int i = 1; i <= AppSettings::kRecentFiles; ++i) {
    const QString f = s.value(QString("File%1").arg(i)).toString();
    // Gaps close up: with only File1 and File3 stored, the list has two entries.
    if (!f.isEmpty()) files << f;
  }
  s.endGroup();
  return files;
}

void writeRecentFiles(QSettings& s, const QStringList& files) {
  s.beginGroup("Recent File List");
  for (int i = 1; i <= AppSettings::kRecentFiles; ++i) {
    const QString key = QString("File%1").arg(i);
    if (i <= files.size())
      s.setValue(key, files[i - 1]);
    else
      s.remove(key);
  }
  s.endGroup();
}

QStringList addRecentFile(QStringList files, const QString& path) {
  const QString full = QFileInfo(path).absoluteFilePath();
  // Earlier entries for the same absolute path go first, so reopening a file moves it to the front
  // without pushing another out.
  files.erase(std::remove_if(files.begin(), files.end(),
                             [&](const QString& f) { return QFileInfo(f).absoluteFilePath() == full; }),
              files.end());
  files.prepend(full);
  while (files.size() > AppSettings::kRecentFiles) files.removeLast();
  return files;
}

}  // namespace zelvane
