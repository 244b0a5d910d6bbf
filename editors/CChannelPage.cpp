/*
 * Moves one gun's settings between its channel and the page's fields, converting stored units to
 * the document's display units and back. loadChannel fills the page's copies and the m_shown
 * reference, readControls checks the fields and takes them into the copies, and saveChannel writes
 * the copies to the channel, so a save belongs after a successful read. Leaving the page or
 * changing guns runs that pair and stops when a field is refused. The bead type takes a shorter
 * way: onBeadType writes it to the channel at once as an undo step.
 */
#include "editors/CChannelPage.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>
#include <cmath>

#include "editors/CBeadEditor.h"
#include "editors/CNumEdit.h"
#include "editors/CRuler.h"
#include "editors/FieldValidation.h"
#include "editors/ProgramLink.h"
#include "editors/editing/ProgramList.h"
#include "model/Conversions.h"
#include "model/MorletDoc.h"

namespace zelvane {
namespace {

// A stored float as the unit's 16-bit word: truncated, then cut to 16 bits.
// Values no word can hold (corrupt files) saturate instead of being undefined.
uint16_t to16(float stored) {
  // Written as a negated comparison so that NaN, which fails every comparison, also ends up as 0.
  if (!(stored > 0.0f)) return 0;
  // The limit rounds to 2^32 as a float, so what passes fits the 32-bit cast. Between 65536 and
  // that limit the word wraps: 65537 becomes 1.
  if (stored >= 4294967295.0f) return 0xFFFF;
  return static_cast<uint16_t>(static_cast<uint32_t>(stored));
}

// Drops the fraction of a display value before conversion, so 63.9 mm is stored as 63 mm would be.
uint16_t truncated16(float page) { return to16(std::trunc(page)); }

}  // namespace

// Any radio without a case of its own, including the -1 of an empty button group, gives Solid.
int CChannelPage::codeForRadio(int radio) {
  switch (radio) {
    case kStitchRadio: return CChannel::kStitch;
    case kModulateRadio: return CChannel::kModulate;
    case kDotRadio: return CChannel::kDot;
    case kRandomRadio: return CChannel::kRandomLength;
    default: return CChannel::kSolid;
  }
}

// Unknown codes all show as Solid, so going to a radio and back can change a code. Callers
// therefore compare radios, not codes, before they write.
int CChannelPage::radioForCode(int code) {
  switch (code) {
    case CChannel::kStitch: return kStitchRadio;
    case CChannel::kModulate: return kModulateRadio;
    case CChannel::kDot: return kDotRadio;
    case CChannel::kRandomLength: return kRandomRadio;
    default: return kSolidRadio;
  }
}

// buildControls has to run first, because the widget pointers used after it start out null. No gun
// is loaded here; that waits for onSetActive.
CChannelPage::CChannelPage(CMorletDoc& doc, CProgram& program, ProgramLink* link, QWidget* parent)
    : ProjectPage("Pattern", doc, parent), m_program(&program), m_link(link), m_undo(program) {
  setObjectName("PatternPage");
  buildControls();
  m_originEdit->setNotifyCode(0);
  m_lengthEdit->setNotifyCode(1);
  m_editor->editing().setUndoStack(&m_undo);
  m_undo.onChanged = [this] { refreshUndoActions(); };
  m_scroll->setValue(SharedPanPosition());
  refreshUndoActions();
}

// Looked up anew on each call, so it follows m_gun and m_program. Null after a release or for a
// gun the program lacks, and callers must check for it.
CChannel* CChannelPage::channel() const {
  if (!m_program || m_gun < 0 || m_gun >= static_cast<int>(m_program->m_channels.size())) return nullptr;
  return &m_program->m_channels[static_cast<size_t>(m_gun)];
}

// With m_program null, channel() returns null and both loadChannel and saveChannel return early,
// so no stale program is written.
void CChannelPage::releaseProgram() {
  m_program = nullptr;
  m_undo.release();
  m_editor->setChannel(nullptr, -1);
  refreshUndoActions();
}

void CChannelPage::markChanged() {
  document().SetModifiedFlag(true);
  if (m_link) m_link->markProgramsChanged();
  refreshUndoActions();
}

void CChannelPage::onSetActive() { loadChannel(); }

// A refused field returns before saveChannel, so the channel keeps its values.
bool CChannelPage::onKillActive() {
  if (!readControls()) return false;
  saveChannel();
  return true;
}

// The order matters: copies first, then decimals, then the fields, which are formatted with those
// decimals, and last the bead type handling, which reads the checked radio.
void CChannelPage::loadChannel() {
  CChannel* c = channel();
  if (!c) return;
  const bool english = document().m_wUnits == CMorletDoc::kEnglish;
  auto distance = [english](float stored) -> float {
    // A negative distance is carried as -1 instead of being converted, since to16 would turn it
    // into 0.
    if (stored < 0.0f) return -1.0f;
    return english ? static_cast<float>(QmmToHundredthInch(to16(stored))) / 100.0f
                   : static_cast<float>(QmmToMm(to16(stored)));
  };
  // The metric speed is stored in tenths: 254 is held as 25.4, although the field, with no
  // decimals, shows 25.
  m_activateSpeed = english ? DmMinToFtMin(to16(c->m_fActivateSpeed)) : c->m_fActivateSpeed / 10.0f;
  m_interval = distance(c->m_fInterval);
  m_beginMargin = distance(c->m_fBeginMargin);
  m_endMargin = distance(c->m_fEndMargin);
  m_glueSavings = c->m_nGlueSavings;
  m_onTime = c->m_fOnTime / 10.0f;
  // Only a stored 2 selects the second trigger. Any other value shows as the first, and
  // saveChannel leaves it alone unless the choice changes.
  m_trigger = c->m_nTrigger == 2 ? 1 : 0;
  m_beadType = radioForCode(c->m_wBeadType);
  // Must equal the copies at this moment, because saveChannel detects a change by comparing the
  // two.
  m_shown = {m_glueSavings, m_interval, m_beadType, m_trigger, m_endMargin, m_beginMargin, m_activateSpeed, m_onTime};

  m_editor->setUnits(document().m_wUnits);
  m_editor->setChannel(c, m_gun);
  BeadAxis& axis = m_editor->editing().axis();
  axis.reset(document().m_wUnits);
  m_ruler->setLimits(axis.viewMin, axis.viewMax);
  m_ruler->setUnitSelector(english ? 1.0f : 0.0f);
  for (CNumEdit* e : {m_originEdit, m_lengthEdit, m_beginEdit, m_endEdit, m_intervalEdit})
    e->setDecimals(english ? 1 : 0);
  m_speedEdit->setDecimals(0);
  m_onTimeEdit->setDecimals(1);
  writeControls();
  // The checked radio now matches the channel's code, so this only updates enabling and drawing
  // and records no undo step.
  onBeadType();
  showBeadCount();
  axis.fitExtentToBeads(c->m_beads);
}

void CChannelPage::saveChannel() {
  CChannel* c = channel();
  if (!c) return;
  const bool english = document().m_wUnits == CMorletDoc::kEnglish;
  // Reverse of the conversion in loadChannel; a negative entry of any size is stored as -1.
  auto distance = [english](float page) -> float {
    if (page < 0.0f) return -1.0f;
    return english ? static_cast<float>(InchToQmm(page)) : static_cast<float>(MmToQmm(truncated16(page)));
  };
  // Only a value the technician changed is converted back; one left as
  // shown keeps the gun's exact value.
  auto kept = [](float page, float shown, float stored, auto convert) { return page == shown ? stored : convert(page); };
  // Metric 25 becomes 250 tenths. In English units the fraction is cut first, so 100.7 ft/min
  // converts as 100.
  const float speed = kept(m_activateSpeed, m_shown.activateSpeed, c->m_fActivateSpeed, [english](float page) {
    return english ? static_cast<float>(FtMinToDmMin(truncated16(page))) : page * 10.0f;
  });
  const float interval = kept(m_interval, m_shown.interval, c->m_fInterval, distance);
  const float begin = kept(m_beginMargin, m_shown.beginMargin, c->m_fBeginMargin, distance);
  const float end = kept(m_endMargin, m_shown.endMargin, c->m_fEndMargin, distance);
  const uint8_t glue =
      m_glueSavings == m_shown.glueSavings ? c->m_nGlueSavings : static_cast<uint8_t>(m_glueSavings & 0xFF);
  const float onTime = kept(m_onTime, m_shown.onTime, c->m_fOnTime, [](float page) { return page * 10.0f; });
  // Radio 0 or 1 is stored as 1 or 2.
  const uint8_t trigger = m_trigger == m_shown.trigger ? c->m_nTrigger : static_cast<uint8_t>(m_trigger + 1);
  // Compared before the assignments below, which would hide every difference. The bead type is
  // absent here because onBeadType marks its own change.
  if (speed != c->m_fActivateSpeed || interval != c->m_fInterval || begin != c->m_fBeginMargin ||
      end != c->m_fEndMargin || glue != c->m_nGlueSavings || onTime != c->m_fOnTime || trigger != c->m_nTrigger)
    markChanged();
  c->m_fActivateSpeed = speed;
  c->m_fInterval = interval;
  c->m_fBeginMargin = begin;
  c->m_fEndMargin = end;
  c->m_nGlueSavings = glue;
  c->m_fOnTime = onTime;
  c->m_nTrigger = trigger;
  // A code this page has no radio for stays as it is until another type is chosen.
  if (m_beadType != radioForCode(c->m_wBeadType)) c->m_wBeadType = static_cast<uint16_t>(codeForRadio(m_beadType));
  // The saved values become the new reference, and writeControls clears the edited marks, so a
  // second save without typing changes nothing.
  m_shown = {m_glueSavings, m_interval, m_beadType, m_trigger, m_endMargin, m_beginMargin, m_activateSpeed, m_onTime};
  writeControls();
}

void CChannelPage::writeControls() {
  if (QAbstractButton* b = m_beadTypes->button(m_beadType)) b->setChecked(true);
  if (QAbstractButton* b = m_triggers->button(m_trigger)) b->setChecked(true);
  m_glueEdit->setText(QString::number(m_glueSavings));
  m_intervalEdit->setValue(m_interval);
  m_speedEdit->setValue(m_activateSpeed);
  m_onTimeEdit->setValue(m_onTime);
  m_beginEdit->setValue(m_beginMargin);
  m_endEdit->setValue(m_endMargin);
}

// Checks everything before it assigns anything, so a refusal leaves all the page's copies as they
// were. Each field first meets a general range, then a tighter one if the chosen bead type uses
// it: glue savings of 5 pass for Solid but not for Stitch.
bool CChannelPage::readControls() {
  const int type = m_beadTypes->checkedId() < 0 ? m_beadType : m_beadTypes->checkedId();
  const bool english = document().m_wUnits == CMorletDoc::kEnglish;
  int glue = 0;
  if (!checkIntField(m_glueEdit, 0, 100, &glue)) return false;
  if (type == kStitchRadio && !checkIntField(m_glueEdit, 10, 90, &glue)) return false;
  double interval = 0;
  if (!checkNumberField(m_intervalEdit, 0, 10000, &interval)) return false;
  // Both upper limits are the same length, as 393.7 inches is about 10000 mm. Zero passes the
  // general check but not this one.
  if ((type == kStitchRadio || type == kDotRadio || type == kModulateRadio) &&
      !checkNumberField(m_intervalEdit, english ? 0.1 : 1, english ? 393.7 : 10000, &interval))
    return false;
  const int trigger = m_triggers->checkedId() < 0 ? m_trigger : m_triggers->checkedId();
  double end = 0, begin = 0;
  // The lower limit is -1, not 0, so that the negative value loadChannel can show is accepted
  // again.
  if (!checkNumberField(m_endEdit, -1, 10000, &end)) return false;
  if (type == kRandomRadio && english && !checkNumberField(m_endEdit, -1, 393.7, &end)) return false;
  if (!checkNumberField(m_beginEdit, -1, 10000, &begin)) return false;
  if (type == kRandomRadio && english && !checkNumberField(m_beginEdit, -1, 393.7, &begin)) return false;
  double speed = 0;
  if (!checkNumberField(m_speedEdit, 0, english ? 990 : 300, &speed)) return false;
  double onTime = 0;
  if (!checkNumberField(m_onTimeEdit, 0, 1999.9, &onTime)) return false;
  if (type == kDotRadio && !checkNumberField(m_onTimeEdit, 0.5, 1999.9, &onTime)) return false;
  // A field only shown keeps the exact value the page holds: reading back
  // its rounded text would change the gun just by looking at it (0.98 in
  // shown as 1.0 would be stored as 1.0).
  auto take = [](CNumEdit* edit, double typed, float& value) {
    if (edit->userEdited()) value = static_cast<float>(typed);
  };
  m_beadType = type;
  m_glueSavings = glue;
  take(m_intervalEdit, interval, m_interval);
  m_trigger = trigger;
  take(m_endEdit, end, m_endMargin);
  take(m_beginEdit, begin, m_beginMargin);
  take(m_speedEdit, speed, m_activateSpeed);
  take(m_onTimeEdit, onTime, m_onTime);
  return true;
}

// Random length works from the two margins, so it enables those and disables everything that draws
// or edits beads. The other fields depend on type and operating mode; with no radio checked they
// are all disabled.
void CChannelPage::applyEnabling() {
  const int type = m_beadTypes->checkedId();
  const bool random = type == kRandomRadio;
  const bool mode0 = document().m_wOperatingMode == 0;
  m_beginEdit->setEnabled(random);
  m_endEdit->setEnabled(random);
  for (QToolButton* b : m_beadRow) b->setEnabled(!random);
  for (QWidget* w : std::initializer_list<QWidget*>{m_editor, m_ruler, m_addButton, m_beadNumber, m_beadCount,
                                                    m_originEdit, m_lengthEdit, m_scroll})
    w->setEnabled(!random);
  m_onTimeEdit->setEnabled(type == kDotRadio && mode0);
  m_speedEdit->setEnabled(type == kModulateRadio && mode0);
  m_glueEdit->setEnabled(type == kStitchRadio && mode0);
  // Stitch needs operating mode 0 for its interval, while Dot and Modulate use it in every mode.
  m_intervalEdit->setEnabled(type == kDotRadio || type == kModulateRadio || (type == kStitchRadio && mode0));
  const bool english = document().m_wUnits == CMorletDoc::kEnglish;
  for (QLabel* l : {m_intervalUnit, m_beginUnit, m_endUnit}) l->setText(english ? "inches" : "mm");
  m_speedUnit->setText(english ? "ft/min" : "m/min");
}

void CChannelPage::onBeadType() {
  applyEnabling();
  CChannel* c = channel();
  if (c && m_beadTypes->checkedId() >= 0) {
    const uint16_t code = static_cast<uint16_t>(codeForRadio(m_beadTypes->checkedId()));
    // Compared by radio: showing a gun whose code has no radio of its own
    // (a file from elsewhere) must not rewrite it.
    if (m_beadTypes->checkedId() != radioForCode(c->m_wBeadType)) {
      // Taken before the code is overwritten, otherwise undo would have nothing to go back to.
      const ChannelSnapshot before = m_undo.snapshot(m_gun);
      c->m_wBeadType = code;
      recordEdit("Bead Type", before);
      markChanged();
    }
  }
  m_editor->update();
  m_ruler->update();
}

// The answer comes from m_gun, which gunTabChanged moves only after the old gun's fields have
// passed.
bool CChannelPage::selectGun(int gun) {
  if (gun == m_gun) return true;
  m_gunTabs->setCurrentIndex(gun);
  return m_gun == gun;
}

void CChannelPage::gunTabChanged(int index) {
  // Setting the tab index below can call this method again; the flag makes those nested calls do
  // nothing.
  if (m_switching) return;
  // The gun being left is shown again while it validates, so a refusal
  // leaves its tab selected with the focus on the failing field.
  m_switching = true;
  m_gunTabs->setCurrentIndex(m_gun);
  const bool stored = readControls();
  if (stored) {
    saveChannel();
    m_gunTabs->setCurrentIndex(index);
  }
  m_switching = false;
  if (!stored) return;
  // Changed only after saveChannel, which finds its channel through m_gun; earlier, the old gun's
  // values would land in the new gun. Going from 0 to 2 saves into 0, then loads 2.
  m_gun = index;
  // A bead index belongs to the gun just left, so the selection is dropped before the new beads
  // are loaded.
  m_editor->setSelected(-1);
  showBeadFields(-1);
  loadChannel();
}

}  // namespace zelvane
