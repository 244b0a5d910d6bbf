/*
 * Builds a dock bar of two buttons, a status text and a hidden unit list, and leaves it to callers
 * to push state in. showControl sets both icons and the text from one flag, so the three cannot
 * disagree, while fillUnits rebuilds the list and picks an entry by its leading hex digit. Clicks
 * are not connected here; the buttons just carry their command ids as a property.
 */
#include "shell/NetworkBar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "shell/CommandIds.h"
#include "shell/IconSet.h"

namespace zelvane {

NetworkBar::NetworkBar(QWidget* parent) : QDockWidget("Network Control", parent) {
  setObjectName("NetworkControlBar");
  setProperty("commandId", int(ID_VIEW_NETWORK_CONTROL));
  setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable | QDockWidget::DockWidgetClosable);
  auto* body = new QWidget(this);
  auto* layout = new QHBoxLayout(body);
  layout->setContentsMargins(6, 4, 6, 4);
  auto makeButton = [&](const char* name, int id, const QString& tip) {
    auto* b = new QToolButton(body);
    b->setObjectName(name);
    b->setProperty("commandId", id);
    b->setToolTip(tip);
    b->setIconSize(QSize(28, 28));
    layout->addWidget(b);
    return b;
  };
  m_pc = makeButton("IDC_PC_CONTROL", IDC_PC_CONTROL, "Allow Use Of Zelvane");
  m_panel = makeButton("IDC_PANEL_CONTROL", IDC_PANEL_CONTROL, "Allow Use Of Panel");
  m_text = new QLabel(body);
  m_text->setObjectName("IDC_CONTROL_TEXT");
  m_text->setMinimumWidth(130);
  layout->addWidget(m_text);
  // Filled and kept current for the network code, but never shown.
  m_units = new QComboBox(body);
  m_units->setObjectName("IDC_UNIT_SELECT");
  m_units->setVisible(false);
  layout->addWidget(m_units);
  setWidget(body);
  // Needs both buttons and the text to exist, so it comes last; the bar shows the PC in control
  // until a caller says otherwise.
  showControl(true);
}

void NetworkBar::showControl(bool pcHasControl) {
  m_pc->setIcon(icon(pcHasControl ? IconRole::PcPressed : IconRole::PcReleased));
  m_panel->setIcon(icon(pcHasControl ? IconRole::PanelReleased : IconRole::PanelPressed));
  m_text->setText(pcHasControl ? "Zelvane Has Control" : "Panel Has Control");
}

void NetworkBar::fillUnits(const QStringList& entries, int selectedUnit) {
  // Keeps the refill from emitting currentIndexChanged, so that a listener does not take it for a
  // choice by the user.
  const QSignalBlocker block(m_units);
  m_units->clear();
  m_units->addItems(entries);
  // Units 0 to 15 become one upper-case hex digit, so 10 gives "A" and finds an entry such as "A
  // Press"; another number gives an empty string and leaves nothing selected.
  const QString digit = selectedUnit >= 0 && selectedUnit < 16 ? QString::number(selectedUnit, 16).toUpper() : QString();
  // Adding items to an empty combo box selects the first one by itself; without this, a unit that
  // is not listed would appear as entry 0.
  m_units->setCurrentIndex(-1);
  for (int i = 0; i < entries.size() && !digit.isEmpty(); ++i)
    if (entries[i].startsWith(digit)) {
      m_units->setCurrentIndex(i);
      break;
    }
}

}  // namespace zelvane
