// How the Pattern page is laid out: bead control and trigger source at the
// top, the bead row, the origin/length line, ruler, bead editor and scroll
// bar, and the gun tabs along the bottom.
#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "editors/CBeadEditor.h"
#include "editors/CChannelPage.h"
#include "editors/CNumEdit.h"
#include "editors/CRuler.h"
#include "editors/EditorIcons.h"
#include "editors/UndoControls.h"

namespace zelvane {
namespace {

// The accessible name matters most for Origin and Length, which have an icon beside them instead
// of a text label.
CNumEdit* numEdit(QWidget* parent, const char* name, const QString& accessible) {
  auto* edit = new CNumEdit(parent);
  edit->setObjectName(name);
  edit->setAccessibleName(accessible);
  edit->setMaximumWidth(80);
  return edit;
}

// The id is what the group's idClicked() hands to the page, so it has to be the value the page
// stores for that choice.
QRadioButton* radio(QWidget* parent, QButtonGroup* group, int id, const QString& text, const char* name) {
  auto* button = new QRadioButton(text, parent);
  button->setObjectName(name);
  group->addButton(button, id);
  return button;
}

}  // namespace

// Creates the controls from top to bottom and connects them last, so signals sent while they are
// being filled do not reach the page's slots. It installs the page's layout, so it runs once per
// page.
void CChannelPage::buildControls() {
  auto* page = new QVBoxLayout(this);

  // Bead control: type and its parameters.
  auto* top = new QHBoxLayout;
  auto* control = new QGroupBox("Bead Control", this);
  auto* controlGrid = new QGridLayout(control);
  auto* typeBox = new QGroupBox("Bead Type", control);
  auto* typeColumn = new QVBoxLayout(typeBox);
  // A button group is not a widget and takes no place in a layout; the page owns it.
  m_beadTypes = new QButtonGroup(this);
  typeColumn->addWidget(radio(typeBox, m_beadTypes, kSolidRadio, "Solid", "IDC_SOLID"));
  typeColumn->addWidget(radio(typeBox, m_beadTypes, kStitchRadio, "Stitch", "IDC_STITCH"));
  typeColumn->addWidget(radio(typeBox, m_beadTypes, kModulateRadio, "Modulate", "IDC_MODULATE"));
  typeColumn->addWidget(radio(typeBox, m_beadTypes, kDotRadio, "Dot", "IDC_DOT"));
  typeColumn->addWidget(radio(typeBox, m_beadTypes, kRandomRadio, "Random Length", "IDC_RANDOM"));
  // The type box spans six grid rows, one for each line of the parameter table below. Another line
  // there needs a larger span here.
  controlGrid->addWidget(typeBox, 0, 0, 6, 1);

  // A plain line edit, not a CNumEdit, so numEdit() cannot build it and its names and width are
  // set by hand.
  m_glueEdit = new QLineEdit(control);
  m_glueEdit->setObjectName("IDC_GLUE_SAVINGS");
  m_glueEdit->setAccessibleName("Glue Savings");
  m_glueEdit->setMaximumWidth(80);
  m_intervalEdit = numEdit(control, "IDC_INTERVAL", "Interval");
  m_speedEdit = numEdit(control, "IDC_ACTIVATE_SPEED", "Activating Line Speed");
  m_onTimeEdit = numEdit(control, "IDC_ON_TIME", "Gun On Time");
  m_beginEdit = numEdit(control, "IDC_BEGIN_MARGIN", "Begin Margin");
  m_endEdit = numEdit(control, "IDC_END_MARGIN", "End Margin");
  m_intervalUnit = new QLabel("mm", control);
  m_speedUnit = new QLabel("m/min", control);
  m_beginUnit = new QLabel("mm", control);
  m_endUnit = new QLabel("mm", control);
  // Each row gives either a unit label kept as a member or a fixed text. For the fixed ones, "%"
  // and "ms", the loop creates the label itself.
  const struct { const char* label; QWidget* edit; QLabel* unit; const char* fixedUnit; } rows[] = {
      {"Glue Savings", m_glueEdit, nullptr, "%"},
      {"Interval", m_intervalEdit, m_intervalUnit, nullptr},
      {"Activating Line Speed", m_speedEdit, m_speedUnit, nullptr},
      {"Gun On Time", m_onTimeEdit, nullptr, "ms"},
      {"Begin Margin", m_beginEdit, m_beginUnit, nullptr},
      {"End Margin", m_endEdit, m_endUnit, nullptr},
  };
  int row = 0;
  for (const auto& r : rows) {
    auto* label = new QLabel(r.label, control);
    label->setBuddy(r.edit);
    controlGrid->addWidget(label, row, 1);
    controlGrid->addWidget(r.edit, row, 2);
    controlGrid->addWidget(r.unit ? r.unit : new QLabel(r.fixedUnit, control), row, 3);
    ++row;
  }
  top->addWidget(control);

  auto* triggerBox = new QGroupBox("Trigger Source", this);
  auto* triggerColumn = new QVBoxLayout(triggerBox);
  m_triggers = new QButtonGroup(this);
  // The ids count from 0 while the captions count from 1: clicking "2" stores 1 in m_trigger.
  triggerColumn->addWidget(radio(triggerBox, m_triggers, 0, "1", "IDC_TRIGGER1"));
  triggerColumn->addWidget(radio(triggerBox, m_triggers, 1, "2", "IDC_TRIGGER2"));
  // The captions are bare digits, which say nothing when read aloud without the group's title.
  m_triggers->button(0)->setAccessibleName("Trigger Source 1");
  m_triggers->button(1)->setAccessibleName("Trigger Source 2");
  triggerColumn->addStretch();
  // Aligned to the top so the box keeps its own height instead of stretching to that of Bead
  // Control.
  top->addWidget(triggerBox, 0, Qt::AlignTop);
  page->addLayout(top);

  // The bead row: seven icon buttons, the bead number, origin and length.
  auto* beadRow = new QHBoxLayout;
  // The order of the entries is the order on screen. The slots are member pointers, so a new
  // button needs one line here and a method without parameters.
  const struct { EditorIcon icon; const char* name; const char* tip; void (CChannelPage::*slot)(); } buttons[] = {
      {EditorIcon::ZoomIn, "IDC_ZOOM_IN", "Zoom In", &CChannelPage::zoomIn},
      {EditorIcon::ZoomOut, "IDC_ZOOM_OUT", "Zoom Out", &CChannelPage::zoomOut},
      {EditorIcon::ShowAll, "IDC_SHOW_ALL", "Size ruler to display all beads", &CChannelPage::showAll},
      {EditorIcon::Delete, "IDC_DELETE_BEAD", "Delete Bead", &CChannelPage::deleteBeads},
      {EditorIcon::Copy, "IDC_COPY_BEADS", "Copy All Beads", &CChannelPage::copyBeads},
      {EditorIcon::Paste, "IDC_PASTE_BEADS", "Paste Beads", &CChannelPage::pasteBeads},
      {EditorIcon::NewBead, "IDC_NEW_BEAD", "Create New Bead", &CChannelPage::newBead},
  };
  for (const auto& b : buttons) {
    auto* button = new QToolButton(this);
    button->setObjectName(b.name);
    button->setIcon(editorIcon(b.icon));
    button->setToolTip(b.tip);
    // The buttons show no text, so the tooltip also serves as the name for assistive tools.
    button->setAccessibleName(b.tip);
    connect(button, &QToolButton::clicked, this, b.slot);
    beadRow->addWidget(button);
    m_beadRow << button;
  }
  beadRow->addSpacing(12);
  // Number, "of" and count read together, as in "3 of 12". The minimum widths hold the place when
  // showBeadFields() or showBeadCount() leaves a label blank.
  m_beadNumber = new QLabel(this);
  m_beadNumber->setObjectName("IDC_BEAD_NUMBER");
  m_beadNumber->setMinimumWidth(20);
  m_beadNumber->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  m_beadOf = new QLabel("of", this);
  m_beadCount = new QLabel(this);
  m_beadCount->setObjectName("IDC_BEAD_COUNT");
  m_beadCount->setMinimumWidth(20);
  beadRow->addWidget(m_beadNumber);
  beadRow->addWidget(m_beadOf);
  beadRow->addWidget(m_beadCount);
  beadRow->addSpacing(12);
  auto iconLabel = [this](EditorIcon icon) {
    auto* label = new QLabel(this);
    label->setPixmap(editorIcon(icon).pixmap(16, 16));
    return label;
  };
  m_originEdit = numEdit(this, "IDC_ORIGIN", "Origin");
  m_lengthEdit = numEdit(this, "IDC_LENGTH", "Length");
  // The same 50 characters that addOrUpdate() reads from each field.
  m_originEdit->setMaxLength(50);
  m_lengthEdit->setMaxLength(50);
  beadRow->addWidget(iconLabel(EditorIcon::Origin));
  beadRow->addWidget(m_originEdit);
  beadRow->addWidget(iconLabel(EditorIcon::Length));
  beadRow->addWidget(m_lengthEdit);
  m_addButton = new QPushButton("&Add", this);
  m_addButton->setObjectName("IDC_ADD_BEAD");
  // In a dialog an auto-default button is pressed by Enter. The number fields handle Enter
  // themselves through numEditEnter(), which must not be doubled by a click on Add.
  m_addButton->setAutoDefault(false);
  beadRow->addWidget(m_addButton);
  beadRow->addStretch();
  page->addLayout(beadRow);

  m_ruler = new CRuler(this);
  // Differs from the ruler's own defaults in the half tick alone, 8 instead of 10.
  m_ruler->setTickLengths(5, 8, 15);
  m_ruler->setFixedHeight(24);
  m_editor = new CBeadEditor(this);
  m_editor->setFixedHeight(34);
  m_scroll = new QScrollBar(Qt::Horizontal, this);
  m_scroll->setObjectName("IDC_PAN");
  m_scroll->setAccessibleName("Pan");
  // The bar works on a fixed scale of 0 to 100, not in millimetres or inches, and positions set
  // from outside that range are clamped to it.
  m_scroll->setRange(0, 100);
  // Sets the length of the slider handle. How far a page click moves the view is decided by
  // NextPanPosition() in panAction().
  m_scroll->setPageStep(10);
  page->addWidget(m_ruler);
  page->addWidget(m_editor);
  page->addWidget(m_scroll);

  m_gunTabs = new QTabBar(this);
  m_gunTabs->setObjectName("IDC_GUN_TABS");
  m_gunTabs->setAccessibleName("Gun");
  m_gunTabs->setShape(QTabBar::RoundedSouth);
  // Tab indexes count from 0, so "Gun 1" is tab 0.
  for (int g = 1; g <= 4; ++g) m_gunTabs->addTab(QString("Gun %1").arg(g));
  page->addWidget(m_gunTabs);

  // Undo and redo of bead edits, from the keyboard anywhere on the page and
  // from the bead editor's context menu.
  m_undoAction = new QAction("&Undo", this);
  m_undoAction->setShortcuts(QKeySequence::Undo);
  m_redoAction = new QAction("&Redo", this);
  // The platform's redo keys and both of the usual ones, each once (an
  // action with the same key twice would be ambiguous and never fire).
  QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
  for (const QKeySequence& key : {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)})
    if (!redoKeys.contains(key)) redoKeys << key;
  // The first key in the list is the one shortcut() returns and the tooltip shows, so the
  // platform's own keys stay in front.
  m_redoAction->setShortcuts(redoKeys);
  for (QAction* action : {m_undoAction, m_redoAction}) {
    // The keys act while the focus is on this page or a child of it, so the same keys on another
    // page in the window do not make them ambiguous.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action);
    // Added to the editor as well because its context menu is built from the editor's own list of
    // actions.
    m_editor->addAction(action);
  }
  m_editor->setContextMenuPolicy(Qt::ActionsContextMenu);
  // The keys reach these from the text fields too, unless the field has
  // typing of its own to take back.
  FieldUndoKeys::install(this, m_undoAction, m_redoAction);
  connect(m_undoAction, &QAction::triggered, this, &CChannelPage::undo);
  connect(m_redoAction, &QAction::triggered, this, &CChannelPage::redo);

  // idClicked() comes from clicks, not from setChecked(), so code can set a radio button without
  // starting this. The id is stored first, so onBeadType() already finds the new type.
  connect(m_beadTypes, &QButtonGroup::idClicked, this, [this](int id) {
    m_beadType = id;
    onBeadType();
  });
  connect(m_triggers, &QButtonGroup::idClicked, this, [this](int id) { m_trigger = id; });
  connect(m_addButton, &QPushButton::clicked, this, &CChannelPage::addOrUpdate);
  connect(m_originEdit, &CNumEdit::enterPressed, this, [this](int code) { numEditEnter(code); });
  connect(m_lengthEdit, &CNumEdit::enterPressed, this, [this](int code) { numEditEnter(code); });
  // A tab bar emits currentChanged() when its first tab is added. Connecting after the tabs exist
  // keeps gunTabChanged() from running during construction.
  connect(m_gunTabs, &QTabBar::currentChanged, this, &CChannelPage::gunTabChanged);
  // actionTriggered() reports what the technician does with the bar. A setValue() from showView()
  // does not emit it, so a zoom is not taken for a pan.
  connect(m_scroll, &QScrollBar::actionTriggered, this, &CChannelPage::panAction);
  connect(m_ruler, &CRuler::limitsChanged, this, &CChannelPage::rulerLimitsChanged);
  // Selecting a bead in the editor fills the fields the same way as selectBead() does.
  connect(m_editor, &CBeadEditor::beadSelected, this, &CChannelPage::showBeadFields);
  connect(m_editor, &CBeadEditor::modified, this, &CChannelPage::markChanged);
}

}  // namespace zelvane
