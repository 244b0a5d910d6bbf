#include "shell/InfoPage.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>

#include "model/MorletDoc.h"
#include "shell/FieldValidation.h"
#include "shell/SetupLink.h"
#include "shell/SetupPageWidgets.h"
#include "model/UnitsChange.h"

namespace zelvane {
namespace {
constexpr int kMaxLineChars = 32;
constexpr int kMaxNotesChars = 1000;

// The notes keep the CR LF line ends of the file; the editor works in plain
// line feeds, so the text is converted at the editor's edge only.
QString notesForEditor(const std::string& notes) {
  return fromDocText(notes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
std::string notesForDocument(QString edited) {
  return toDocText(edited.replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
}

}  // namespace

CInfoPage::CInfoPage(CMorletDoc& doc, SetupLink& link, QWidget* parent)
    : ProjectPage("Setup", doc, parent), m_link(link) {
  setObjectName("SetupPage");
  auto* grid = new QGridLayout(this);
  grid->addWidget(radioGroup(this, "Units", {"Metric", "English"}, {"IDC_METRIC", "IDC_ENGLISH"}, &m_units), 0, 0);
  QGroupBox* autoStart =
      radioGroup(this, "Auto Start", {"Manual", "Automatic"}, {"IDC_MANUAL", "IDC_AUTOMATIC"}, &m_autoStart);
  m_autoStartNote = new QLabel(autoStart);
  m_autoStartNote->setObjectName("IDC_AUTOSTART_NOTE");
  m_autoStartNote->setWordWrap(true);
  autoStart->layout()->addWidget(m_autoStartNote);
  grid->addWidget(autoStart, 0, 1);
  grid->addWidget(radioGroup(this, "Trigger 1 Polarity", {"Normally Open", "Normally Closed"},
                             {"IDC_TRIG1_NO", "IDC_TRIG1_NC"}, &m_trig1), 1, 0);
  grid->addWidget(radioGroup(this, "Trigger 2 Polarity", {"Normally Open", "Normally Closed"},
                             {"IDC_TRIG2_NO", "IDC_TRIG2_NC"}, &m_trig2), 1, 1);
  auto* form = new QFormLayout;
  m_productionLine = new QLineEdit(this);
  m_productionLine->setObjectName("IDC_PRODUCTION_LINE");
  m_author = new QLineEdit(this);
  m_author->setObjectName("IDC_AUTHOR");
  m_notes = new QPlainTextEdit(this);
  m_notes->setObjectName("IDC_NOTES");
  m_notes->setMinimumHeight(120);
  form->addRow("Production Line:", m_productionLine);
  form->addRow("Author:", m_author);
  form->addRow("Notes:", m_notes);
  grid->addLayout(form, 2, 0, 1, 2);

  connect(m_autoStart, &QButtonGroup::idClicked, this, &CInfoPage::autoStartClicked);
  connect(m_units, &QButtonGroup::idClicked, this, &CInfoPage::unitsClicked);
  connect(m_productionLine, &QLineEdit::textEdited, this, &CInfoPage::textEdited);
  connect(m_author, &QLineEdit::textEdited, this, &CInfoPage::textEdited);
  connect(m_notes, &QPlainTextEdit::textChanged, this, &CInfoPage::textEdited);
}

void CInfoPage::onSetActive() {
  show();
  store();
}

bool CInfoPage::onKillActive() { return store(); }

void CInfoPage::show() {
  const CMorletDoc& doc = document();
  m_loading = true;
  // A project opened from a file shows and keeps the file's Auto Start: the
  // control block may hold what another project or the defaults left, and
  // this safety setting must not change by a mere look and a save.
  if (autoStartFollowsUnit())
    checkRadio(m_autoStart, (m_link.controlByte(0) & kCbAutoStart) ? 1 : 0);
  else
    checkRadio(m_autoStart, doc.m_wAutoStart == 1 ? 1 : 0);
  showAutoStartNote();
  checkRadio(m_units, m_link.units() == CMorletDoc::kEnglish ? 1 : 0);
  checkRadio(m_trig1, doc.m_wTrigPolarity[0] ? 1 : 0);
  checkRadio(m_trig2, doc.m_wTrigPolarity[1] ? 1 : 0);
  m_productionLine->setText(fromDocText(doc.m_strProductionLine));
  m_author->setText(fromDocText(doc.m_strAuthor));
  m_notes->setPlainText(notesForEditor(doc.m_strNotes));
  m_shownNotes = doc.m_strNotes;
  m_shownNotesText = m_notes->toPlainText();
  m_loading = false;
}

bool CInfoPage::store() {
  if (!validateMaxChars(m_productionLine, m_productionLine->text(), kMaxLineChars)) return false;
  if (!validateMaxChars(m_author, m_author->text(), kMaxLineChars)) return false;
  if (!validateMaxChars(m_notes, m_notes->toPlainText(), kMaxNotesChars)) return false;
  CMorletDoc& doc = document();
  const uint16_t units = m_units->checkedId() == 1 ? 1 : 0;
  const uint16_t trig1 = m_trig1->checkedId() == 1 ? 1 : 0;
  const uint16_t trig2 = m_trig2->checkedId() == 1 ? 1 : 0;
  if (units != doc.m_wUnits || trig1 != doc.m_wTrigPolarity[0] || trig2 != doc.m_wTrigPolarity[1]) {
    doc.SetModifiedFlag(true);
    m_link.markSendPending();
  }
  // A project that follows the unit takes the unit's Auto Start; any other
  // keeps its own value, which only the choice's clicks change.
  const uint16_t autoStart = m_autoStart->checkedId() == 1 ? 1 : 0;
  const bool followsUnit = autoStartFollowsUnit();
  if (followsUnit) doc.m_wAutoStart = autoStart;
  doc.m_wUnits = units;
  doc.m_wTrigPolarity = {trig1, trig2};
  doc.m_strProductionLine = toDocText(m_productionLine->text());
  doc.m_strAuthor = toDocText(m_author->text());
  // Notes nobody edited go back exactly as they were loaded, whatever line
  // ends they had: showing the page must not change the project.
  const QString notes = m_notes->toPlainText();
  doc.m_strNotes = notes == m_shownNotesText ? m_shownNotes : notesForDocument(notes);
  // Only a choice the technician made here goes to the unit (the clicks
  // below); a project's stored value never reaches it by being shown.
  if (followsUnit) setUnitAutoStart(autoStart == 1);
  m_link.setUnits(doc.m_wUnits);
  return true;
}

bool CInfoPage::autoStartFollowsUnit() {
  // A project made here (new, or read from the unit) has no Auto Start of
  // its own to keep: it takes the unit's, once the unit's is known.
  return document().m_bNewProject && m_link.unitSettingsKnown();
}

void CInfoPage::setUnitAutoStart(bool automatic) {
  const uint8_t b0 = m_link.controlByte(0);
  m_link.setControlByte(0, automatic ? uint8_t(b0 | kCbAutoStart) : uint8_t(b0 & ~kCbAutoStart));
}

void CInfoPage::showAutoStartNote() {
  const bool unitAutomatic = m_link.controlByte(0) & kCbAutoStart;
  const bool shownAutomatic = m_autoStart->checkedId() == 1;
  auto name = [](bool automatic) { return automatic ? QStringLiteral("Automatic") : QStringLiteral("Manual"); };
  QString note;
  if (autoStartFollowsUnit())
    note = "As the unit is set.";
  else if (!m_link.unitSettingsKnown())
    note = "As stored in the project. It is set on the unit only when you select it here while the unit is online.";
  else if (unitAutomatic == shownAutomatic)
    note = "As stored in the project; the unit is set the same.";
  else
    note = QString("The unit is set to %1. The project's %2 is set on the unit only when you select it here.")
               .arg(name(unitAutomatic), name(shownAutomatic));
  m_autoStartNote->setText(note);
}

void CInfoPage::autoStartClicked(int choice) {
  CMorletDoc& doc = document();
  if (choice == 1) {
    // Asked whenever the unit would be switched: a project may already say
    // Automatic while the unit is still Manual.
    if (doc.m_wAutoStart != 1 || !(m_link.controlByte(0) & kCbAutoStart)) {
      doc.m_wAutoStart = 1;
      const auto answer = QMessageBox::warning(
          this, "WARNING",
          "Selecting Automatic will allow the pattern control to automatically resume operation when power is "
          "applied and upon fault recovery.  Are you sure you want the unit in automatic mode?",
          QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
      if (answer != QMessageBox::Yes) {
        doc.m_wAutoStart = 0;
        checkRadio(m_autoStart, 0);
      }
    }
    setUnitAutoStart(doc.m_wAutoStart == 1);
    // Only the choice is shown again: reloading every control here would
    // throw away texts typed since the page was shown.
    checkRadio(m_autoStart, (m_link.controlByte(0) & kCbAutoStart) ? 1 : 0);
  } else {
    doc.m_wAutoStart = 0;
    setUnitAutoStart(false);
  }
  doc.SetModifiedFlag(true);
  showAutoStartNote();
}

void CInfoPage::unitsClicked(int choice) {
  CMorletDoc& doc = document();
  if (!ChangeProjectUnits(doc, static_cast<uint16_t>(choice))) return;
  m_link.setUnits(doc.m_wUnits);
}

void CInfoPage::textEdited() {
  // The texts are saved with the project: typing must bring up the save
  // prompt at close, but the unit does not hold them, so nothing is to send.
  if (!m_loading) document().SetModifiedFlag(true);
}

}  // namespace zelvane
