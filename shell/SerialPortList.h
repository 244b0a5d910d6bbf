#pragma once
#include <QString>
#include <QStringList>

namespace zelvane {

// Serial devices of this computer that a COM number can stand for:
// /dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM* and the stable /dev/serial/by-id/* links.
QStringList listSerialDevices(const QString& devRoot = "/dev");
// The device COMn opens by default when the user chose none (n from 1).
QString defaultDeviceFor(int comPort);

}  // namespace zelvane
