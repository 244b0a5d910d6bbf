/*
 * Helpers that build a box of radio buttons numbered from 0, select one of them by number, and
 * convert text between Windows-1252 bytes and Qt strings.
 */
#include "shell/SetupPageWidgets.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "model/Windows1252.h"

namespace zelvane {

QGroupBox* radioGroup(QWidget* parent, const QString& title, const QStringList& labels,
                      const QStringList& objectNames, QButtonGroup** group) {
  auto* box = new QGroupBox(title, parent);
  auto* layout = new QVBoxLayout(box);
  *group = new QButtonGroup(box);
  for (int i = 0; i < labels.size(); ++i) {
    auto* radio = new QRadioButton(labels[i], box);
    // value(i) gives an empty string past the end of the list, so a shorter objectNames leaves the
    // later buttons unnamed.
    radio->setObjectName(objectNames.value(i));
    (*group)->addButton(radio, i);
    layout->addWidget(radio);
  }
  return box;
}

// An id that has no button leaves the selection as it was.
void checkRadio(QButtonGroup* group, int id) {
  if (QAbstractButton* b = group->button(id)) b->setChecked(true);
}

QString fromDocText(const std::string& bytes) { return QString::fromStdString(Windows1252ToUtf8(bytes)); }

std::string toDocText(const QString& text) { return Utf16ToWindows1252(text.toStdU16String()); }

}  // namespace zelvane
