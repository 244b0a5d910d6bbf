#pragma once
#include <QIcon>
#include <QPixmap>

namespace zelvane {

// The program's own pictures by role, from the compiled-in SVG set.
enum class IconRole {
  LampReady, LampNotReady, RemoteEnabled, RemoteDisabled, Alert, NoAlert,
  OnDark, OnLit, OffDark, OffLit, Test, Status, Get, Send, SendHighlighted,
  TransferGet, TransferSend, PcPressed, PcReleased, PanelPressed, PanelReleased,
  FileNew, FileOpen, FileSave, FilePrint,
  TabEncoder, TabGun, TabSetup, TabPrograms, TabPattern, TabRunup, TabOptions,
  UnitListed, UnitUnlisted, ScanBlank, ReenableCurrent, ReenableNext, Team, App, Trigger,
};

QIcon icon(IconRole role);
QString iconPath(IconRole role);
// Frames of the bead animation of the splash and About windows (0..9),
// of the firmware upgrade window (0..4) and of the network scan (0..3).
QIcon animationFrame(int frame);
QIcon upgradeFrame(int frame);
QIcon scanFrame(int frame);
// A picture rendered at the given size (backgrounds, team, re-enable pictures).
QPixmap picture(const QString& name, QSize size);

}  // namespace zelvane
