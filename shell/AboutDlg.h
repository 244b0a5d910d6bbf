#pragma once
#include <QDialog>
#include <QString>
#include <cstdint>
#include <optional>

namespace zelvane {

// The machine facts of the About box, computed in 64 bits so that large
// memories and disks are shown as they are.
std::optional<std::uint64_t> physicalMemoryKb();
QString memoryText();                 // "%1 KB" or "Unavailable"
QString freeDiskText(const QString& directory);  // "%1 KB Free on %2" or "Unavailable"

// "About Zelvane": animation, version, notice and the system information.
class CAboutDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace zelvane
