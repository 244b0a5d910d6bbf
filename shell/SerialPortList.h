#pragma once
#include <QString>
#include <QStringList>

namespace zelvane {

// Serial devices of this computer that a COM number can stand for:
// /dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM* and the stable /dev/serial/by-id/* links.
QStringList listSerialDevices(const QString& devRoot = "/dev");
// The device COMn opens when the user chose none (n from 1): the one named by
// SERIALBRIDGE_COMn, else the platform's default.
QString defaultDeviceFor(int comPort);
// That device with where it comes from: "/dev/ttyS0 (default)",
// "/tmp/line (SERIALBRIDGE_COM1)".
QString defaultDeviceLabel(int comPort);

}  // namespace zelvane
