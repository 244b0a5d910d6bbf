/*
 * Builds the About box and the two system figures it shows. The constructor asks for both texts
 * once, so the figures stay as they were when the box was made, and then starts the picture's
 * looping animation. A figure the system cannot supply becomes the word Unavailable instead of a
 * number.
 */
#include "shell/AboutDlg.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QStorageInfo>
#include <QVBoxLayout>
#include <unistd.h>

#include "shell/PictureAnimation.h"

namespace zelvane {

std::optional<std::uint64_t> physicalMemoryKb() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  // sysconf reports failure as -1, which the unsigned casts below would turn into a huge number.
  if (pages <= 0 || pageSize <= 0) return std::nullopt;
  // Widening comes before multiplying, and the division last: 4194304 pages of 4096 bytes make
  // 17179869184 bytes, or 16777216 KB.
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) / 1024u;
}

QString memoryText() {
  const auto kb = physicalMemoryKb();
  return kb ? QString("%1 KB").arg(*kb) : QString("Unavailable");
}

QString freeDiskText(const QString& directory) {
  const QStorageInfo info(directory);
  // A negative byte count has to be caught before the unsigned cast.
  if (!info.isValid() || !info.isReady() || info.bytesAvailable() < 0) return "Unavailable";
  const auto kb = static_cast<std::uint64_t>(info.bytesAvailable()) / 1024u;
  // The root path names the whole volume, not the directory passed in.
  return QString("%1 KB Free on %2").arg(kb).arg(QDir::toNativeSeparators(info.rootPath()));
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("AboutDialog");
  setWindowTitle("About Zelvane");
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* picture = new QLabel(this);
  picture->setObjectName("AboutPicture");
  picture->setFixedSize(64, 64);
  auto* version = new QLabel("Zelvane Version 5.00 ", this);
  version->setObjectName("AboutVersion");
  version->setFont(QFont("Times New Roman", 18, QFont::Bold));
  top->addWidget(picture);
  top->addWidget(version, 1);
  layout->addLayout(top);
  layout->addWidget(new QLabel("Copyright \u00a9 Ostrand Applications. All rights reserved.", this));
  auto* group = new QGroupBox("System Information", this);
  auto* form = new QFormLayout(group);
  auto* memory = new QLabel(memoryText(), group);
  memory->setObjectName("AboutMemory");
  auto* disk = new QLabel(freeDiskText(QDir::currentPath()), group);
  disk->setObjectName("AboutDisk");
  form->addRow("Avaliable memory:", memory);
  form->addRow("Avaliable Disk Space:", disk);
  layout->addWidget(group);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  auto* animation = new PictureAnimation(picture, PictureAnimation::Mode::Loop, this);
  animation->start();
}

}  // namespace zelvane
