/*
 * Collects device paths by name pattern and finds the default device of a COM number. The list
 * runs USB, ACM, ttyS, then by-id links, and duplicates stay in, so one adapter can appear both as
 * its device and as its link.
 */
#include "shell/SerialPortList.h"

#include <QDir>

#include "exchange/SerialDevice.h"

namespace zelvane {

QStringList listSerialDevices(const QString& devRoot) {
  QStringList devices;
  const QDir dev(devRoot);
  for (const QString& pattern : {QString("ttyUSB*"), QString("ttyACM*"), QString("ttyS*")}) {
    // System lets device nodes through, which Files alone would leave out.
    QStringList names = dev.entryList({pattern}, QDir::System | QDir::Files);
    // ttyS10 after ttyS9, not after ttyS1
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
      return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    for (const QString& n : names) devices << dev.filePath(n);
  }
  // If this directory does not exist, entryList is empty and nothing is added.
  const QDir byId(devRoot + "/serial/by-id");
  for (const QString& n : byId.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
    devices << byId.filePath(n);
  return devices;
}

QString defaultDeviceFor(int comPort) { return QString::fromStdString(DefaultPortDevice(comPort)); }

QString defaultDeviceLabel(int comPort) {
  return QString("%1 (%2)").arg(defaultDeviceFor(comPort), QString::fromStdString(DefaultPortSource(comPort)));
}

}  // namespace zelvane
