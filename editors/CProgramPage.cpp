/*
 * Lists the project's programs and keeps the running mark, the notice about differing unit copies
 * and the buttons in step with the unit. Rows are built in the order of the document's m_programs,
 * and the code relies on a row number being an index into it. While the page is active a timer
 * polls the session every 200 ms; it updates the buttons each time but rebuilds the list only when
 * the running program or the set of differing copies has changed. Any change to the programs must
 * be followed by refreshList, or rows and programs no longer match.
 */
#include "editors/CProgramPage.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QKeyEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editors/EditorIcons.h"
#include "editors/ProgramLink.h"
#include "editors/editing/ProgramList.h"
#include "session/ProjectTransfer.h"
#include "session/UnitSession.h"
#include "model/MorletDoc.h"
#include "model/Windows1252.h"

namespace zelvane {
namespace {
// The document holds its text as Windows-1252 bytes; read directly as UTF-8, accented letters
// would be garbled.
QString docText(const std::string& bytes) { return QString::fromStdString(Windows1252ToUtf8(bytes)); }
}  // namespace

CProgramPage::CProgramPage(CMorletDoc& doc, ProgramLink* link, QWidget* parent)
    : ProjectPage("Programs", doc, parent), m_link(link) {
  setObjectName("ProgramsPage");
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  m_list = new QTreeWidget(this);
  m_list->setObjectName("IDC_PROGRAM_LIST");
  m_list->setAccessibleName("Programs");
  m_list->setColumnCount(2);
  m_list->setHeaderLabels({"#", "Description"});
  m_list->setRootIsDecorated(false);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Sorting would break the match between a row's position and its program's index, which
  // showUnitCopies uses to look up numbers. The header is not clickable for the same reason.
  m_list->setSortingEnabled(false);
  m_list->setAllColumnsShowFocus(true);
  m_list->header()->setSectionsClickable(false);
  m_list->setColumnWidth(0, 60);
  m_list->setMinimumSize(380, 300);
  left->addWidget(m_list);
  auto* legend = new QHBoxLayout;
  auto* legendIcon = new QLabel(this);
  legendIcon->setPixmap(editorIcon(EditorIcon::Running).pixmap(15, 15));
  legend->addWidget(legendIcon);
  legend->addWidget(new QLabel("= active program", this));
  legend->addStretch();
  left->addLayout(legend);
  // Shown when following the unit's program change found the unit running
  // another version of a program than the project holds (the project's copy
  // is kept, so the technician must learn that the two differ).
  m_unitCopyNotice = new QLabel(this);
  m_unitCopyNotice->setObjectName("IDC_UNIT_COPY_NOTICE");
  m_unitCopyNotice->setWordWrap(true);
  m_unitCopyNotice->setMaximumWidth(380);
  m_unitCopyNotice->hide();
  left->addWidget(m_unitCopyNotice);
  layout->addLayout(left, 1);

  auto* buttons = new QVBoxLayout;
  // Each call appends its button to the column, so the order of the calls below is the order on
  // screen.
  auto button = [this, buttons](const char* text, const char* name, const char* tip) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setToolTip(tip);
    buttons->addWidget(b);
    return b;
  };
  m_new = button("&New", "IDC_NEW_PROGRAM", "Create New Program");
  m_open = button("&Open", "IDC_OPEN_PROGRAM", "Edit Existing Program");
  m_copy = button("&Copy", "IDC_COPY_PROGRAM", "Make Copy of Existing Program");
  m_rename = button("&Rename", "IDC_RENAME_PROGRAM", "Rename Existing Program");
  m_use = button("&Use", "IDC_USE_PROGRAM", "Select Active Program");
  m_send = button("&Send", "IDC_SEND_PROGRAM", "Send Program To Unit");
  m_delete = button("&Delete", "IDC_DELETE_PROGRAM", "Delete Program");
  // Hidden: the page does not offer deleting a whole program (a Copy over it
  // replaces one instead); the command itself works for a caller that shows it.
  m_delete->hide();
  buttons->addStretch();
  layout->addLayout(buttons);
  // Nothing is selected yet; updateButtons enables what applies once the page is active.
  for (QPushButton* b : {m_open, m_copy, m_rename, m_use, m_send, m_delete}) b->setEnabled(false);

  connect(m_new, &QPushButton::clicked, this, &CProgramPage::onNew);
  connect(m_open, &QPushButton::clicked, this, &CProgramPage::onOpen);
  connect(m_copy, &QPushButton::clicked, this, &CProgramPage::onCopy);
  connect(m_rename, &QPushButton::clicked, this, &CProgramPage::onRename);
  connect(m_use, &QPushButton::clicked, this, &CProgramPage::onUse);
  connect(m_send, &QPushButton::clicked, this, &CProgramPage::onSend);
  connect(m_delete, &QPushButton::clicked, this, &CProgramPage::onDelete);
  connect(m_list, &QTreeWidget::itemSelectionChanged, this, &CProgramPage::updateButtons);
  // Every way into the program sheet goes through onOpen, which refuses
  // while a transfer runs: the button, a double click and Enter on a row.
  connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { onOpen(); });
  // Lets eventFilter see Enter before the list does.
  m_list->installEventFilter(this);
  // Only the interval is set here; the timer is not started until a Use needs it.
  m_useTimer.setInterval(200);
  connect(&m_useTimer, &QTimer::timeout, this, &CProgramPage::useTick);
  // Online state and transfers change while the page is shown; the buttons follow.
  m_enableTimer.setInterval(200);
  connect(&m_enableTimer, &QTimer::timeout, this, [this] {
    if (!m_active) return;
    // The pending mark is dropped once the unit reports that same number. runningRow then gives
    // the same result from the session, so the mark does not jump.
    if (m_pendingMark >= 0 && m_link && m_link->session().state().m_nRunningProgram == m_pendingMark)
      m_pendingMark = -1;
    updateButtons();
    // A send or a read may have changed what the unit holds.
    const bool copiesChanged =
        m_link && m_link->transfer().unitCopies().differing(&document()) != m_unitCopiesShown;
    // Rebuilding on every tick would be wasted work, so the values last drawn are compared first.
    // refreshList renews both, which ends the difference.
    if (runningRow() != m_runningShown || copiesChanged) refreshList();
  });

  // An empty project gets the factory program, so the list has a first row. updateButtons treats
  // that row differently from the others.
  if (doc.m_programs.empty()) {
    AddProgram(doc, CProgram::kFactoryNumber, CProgram::kFactoryDescription);
  }
}

bool CProgramPage::online() const { return m_link && m_link->session().state().m_bOnline; }
bool CProgramPage::transferRunning() const { return m_link && m_link->session().state().transferActive(); }

// The result is compared with m_nNumber, so it is a program number. A set modified flag comes
// first and gives -1, so no row is marked; next comes a Use still waiting for confirmation, then
// the number the unit reports.
int CProgramPage::runningRow() const {
  if (!m_link) return -1;
  const UnitSession& session = m_link->session();
  if (session.shownStatus().statusFlags2 & kFlag2ProgramModified) return -1;
  if (m_pendingMark >= 0) return m_pendingMark;
  return session.state().m_nRunningProgram;
}

void CProgramPage::onSetActive() {
  // Set before refreshList, because updateButtons returns at once while the page is inactive and
  // the buttons would stay disabled.
  m_active = true;
  refreshList();
  m_new->setEnabled(!transferRunning());
  m_enableTimer.start();
}

bool CProgramPage::onKillActive() {
  // Cleared first, so that a later updateButtons cannot enable the buttons again while the page is
  // hidden. The Use timer is not touched here.
  m_active = false;
  m_enableTimer.stop();
  for (QPushButton* b : {m_open, m_copy, m_rename, m_use, m_send, m_new}) b->setEnabled(false);
  return true;
}

void CProgramPage::refreshList() {
  // The selection is remembered by position, not by program number, and must be read before the
  // rows are cleared.
  const int keep = selectedRow();
  // Clearing and reselecting would otherwise call updateButtons through itemSelectionChanged on a
  // half-built list. As those signals are held back, it is called explicitly at the end.
  const QSignalBlocker block(m_list);
  m_list->clear();
  const int running = runningRow();
  const auto& programs = document().m_programs;
  for (size_t i = 0; i < programs.size(); ++i) {
    auto* item = new QTreeWidgetItem(m_list);
    item->setText(0, QString::number(programs[i].m_nNumber));
    item->setText(1, docText(programs[i].m_strDescription));
    const bool isRunning = programs[i].m_nNumber == running;
    item->setIcon(0, editorIcon(isRunning ? EditorIcon::Running : EditorIcon::Program));
    item->setData(0, Qt::UserRole, isRunning);
  }
  // Kept for the timer, which compares it with the next runningRow.
  m_runningShown = running;
  // Needs the finished rows, since it sets fonts and tips on them.
  showUnitCopies();
  // The list may have become shorter: with row 4 selected and only four rows left, nothing is
  // selected afterwards.
  if (keep >= 0 && keep < m_list->topLevelItemCount()) m_list->topLevelItem(keep)->setSelected(true);
  updateButtons();
}

bool CProgramPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_list && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      onOpen();
      // Returning true ends the event here, so the list does not also act on the key.
      return true;
    }
  }
  return ProjectPage::eventFilter(watched, event);
}

// Expects one row per program in document order, as refreshList leaves them. The notice names only
// programs that have a row.
void CProgramPage::showUnitCopies() {
  const std::vector<int32_t> differing =
      m_link ? m_link->transfer().unitCopies().differing(&document()) : std::vector<int32_t>{};
  // Stored even when empty, so the timer notices when the last difference goes away.
  m_unitCopiesShown = differing;
  QStringList numbers;
  for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
    QTreeWidgetItem* item = m_list->topLevelItem(row);
    const int32_t number = document().m_programs[static_cast<size_t>(row)].m_nNumber;
    const bool differs = std::find(differing.begin(), differing.end(), number) != differing.end();
    QFont font = item->font(1);
    // Set in both directions, so a row whose copy matches again loses its italics; the empty tip
    // likewise removes an old one.
    font.setItalic(differs);
    item->setFont(0, font);
    item->setFont(1, font);
    const QString tip = differs ? "The unit runs another version of this program" : QString();
    item->setToolTip(0, tip);
    item->setToolTip(1, tip);
    if (differs) numbers << QString::number(number);
  }
  if (numbers.isEmpty()) {
    m_unitCopyNotice->hide();
    return;
  }
  // With programs 3 and 7 differing, the text reads "programs 3, 7"; with one, the singular is
  // used.
  m_unitCopyNotice->setText(
      QString("The unit runs another version of %1 %2 than this project holds (shown in italics).  The "
              "project keeps its own copy: Send puts it on the unit; Use (with the unit's remote enable "
              "off) reads the unit's copy and asks before taking it.")
          .arg(numbers.size() == 1 ? "program" : "programs", numbers.join(", ")));
  m_unitCopyNotice->show();
}

// A row outside the list leaves nothing selected, as topLevelItem then returns null. Making the
// item current as well moves the keyboard position with the selection.
void CProgramPage::selectRow(int row) {
  m_list->clearSelection();
  if (QTreeWidgetItem* item = m_list->topLevelItem(row)) {
    item->setSelected(true);
    m_list->setCurrentItem(item);
  }
}

// Gives -1 when nothing is selected, which callers must test before using it as an index.
int CProgramPage::selectedRow() const {
  const auto items = m_list->selectedItems();
  return items.isEmpty() ? -1 : m_list->indexOfTopLevelItem(items.front());
}

// Works from general to specific: the selection decides first, then a running transfer and the
// remote flag switch buttons off again. Those later steps must stay last, or the selection would
// override them.
void CProgramPage::updateButtons() {
  if (!m_active) return;
  const int row = selectedRow();
  const bool selection = row >= 0;
  // No selection (-1) also takes this branch and disables the buttons that need a row. The first
  // row, in the other branch, can only be copied.
  if (row != 0) {
    for (QPushButton* b : {m_open, m_rename, m_copy, m_delete}) b->setEnabled(selection);
    m_send->setEnabled(selection && online());
  } else {
    for (QPushButton* b : {m_open, m_rename, m_send, m_delete}) b->setEnabled(false);
    m_copy->setEnabled(true);
  }
  m_new->setEnabled(true);
  // Use depends on the link alone and stays enabled with no row selected.
  m_use->setEnabled(online());
  if (transferRunning())
    for (QPushButton* b : {m_open, m_rename, m_use, m_copy, m_send, m_new}) b->setEnabled(false);
  // With the unit's remote enable on, Use is off whatever the selection or link state says.
  if (m_link && (m_link->session().shownStatus().statusFlags & kFlagRemoteEnabled)) m_use->setEnabled(false);
}

void CProgramPage::addProgramFromUnit(int number, const std::string& description, bool running) {
  (void)running;  // the mark follows the unit's status on the next refresh
  // The list is rebuilt only if AddProgram reports an addition, so a refused number leaves rows
  // and selection undisturbed.
  if (AddProgram(document(), number, description)) refreshList();
}

}  // namespace zelvane
