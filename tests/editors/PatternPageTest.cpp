// The Pattern page with its real controls: the origin/length line and Enter,
// the gun tabs and their validation, bead types and enabling, copy and paste
// between guns, delete, zoom, undo and redo from the keyboard, margins, and
// a drawn pattern surviving a save and the companion's export.
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>
#include <cmath>
#include <stdexcept>

#include "../shell/ShellTestSupport.h"
#include "EditorTestSupport.h"
#include "editors/CBeadEditor.h"
#include "editors/CChannelPage.h"
#include "editors/CNumEdit.h"
#include "editors/CRuler.h"
#include "editors/ProgramLink.h"
#include "editors/editing/ProgramList.h"
#include "model/MorletDoc.h"
#include "model/ProjectLifecycle.h"
#include "shell/ProgramSheet.h"

using namespace zelvane;

namespace {

// Sets up a Pattern page on a document of two programs and works it through its real controls.
// Keys, clicks and drags go in by the helpers; what the page made of them is read back from the
// document's beads, the fields and the message boxes. The page edits program(), the second in the
// list, and beads() gives the live list of one gun. A test that writes beads directly goes past
// the page, so it calls onSetActive where the page has to load them first. The sheet test builds a
// document and sheet of its own.
struct PatternFixture {
  CMorletDoc doc;
  CountingLink link;
  // Declared last, so the page goes first and never outlives the document and the link it was
  // given.
  std::unique_ptr<CChannelPage> page;

  explicit PatternFixture(uint16_t units = CMorletDoc::kMetric) : doc(units) {
    // The clipboard is shared by every page in the process; beads copied in an earlier test would
    // otherwise still be there.
    SharedBeadClipboard().beads.clear();
    // Both programs go in before the page is made, since the page is handed a reference to an
    // entry of that list.
    for (int n : {0, 1}) {
      CProgram p(n);
      p.Initialize();
      doc.InsertProgram(p);
    }
    page = std::make_unique<CChannelPage>(doc, program(), &link);
    page->resize(720, 420);
    page->onSetActive();
    showActive(page.get());
  }
  CProgram& program() { return doc.m_programs[1]; }
  std::vector<CBead>& beads(int gun) { return program().m_channels[static_cast<size_t>(gun)].m_beads; }
  // Finds a control by class and object name and gives null when there is none; the helpers built
  // on it use the result unchecked.
  template <class T> T* child(const char* name) { return page->findChild<T*>(name); }
  CNumEdit* edit(const char* name) { return child<CNumEdit>(name); }
  QToolButton* button(const char* name) { return child<QToolButton>(name); }
  QTabBar* tabs() { return child<QTabBar>("IDC_GUN_TABS"); }
  CBeadEditor* editor() { return page->beadEditor(); }
  // Pixel of a value on the page's bead editor.
  int x(float value) { return editor()->editing().axis().toPixel(value, editor()->width()); }
  // The pixels need not fall on whole millimetres at this width; the release rounds the bead, so
  // draw(10, 30) stores {10, 20}. The press lies one pixel before the start, so the first move
  // already travels.
  void draw(float from, float to) {
    dragAcross(editor(), x(from) - 1, {x(from), x((from + to) / 2), x(to)});
  }
  // Typed by the technician: replaces the field's text.
  void type(const char* name, const char* text) {
    CNumEdit* e = edit(name);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
  }
  // A key on the page as the technician presses it: the page's window active.
  void key(Qt::Key k, Qt::KeyboardModifiers modifiers) {
    showActive(page.get());
    // The key goes to the control with the focus, so a field gets it before the page does. The
    // undo tests depend on that order.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : page.get();
    QTest::keyClick(target, k, modifiers);
  }
  // A real click and not setCurrentIndex, so the page can check the fields and refuse to leave the
  // gun.
  void clickTab(int gun) { QTest::mouseClick(tabs(), Qt::LeftButton, Qt::NoModifier, tabs()->tabRect(gun).center()); }
};

// Enter in the first field only moves on, and Enter in the second adds the bead. Both fields then
// show the rounded values that were stored, and not the 12.6 and 30.4 that were typed.
TEST(PatternPage, EnterGoesFromOriginToLengthThenAddsTheBeadInWholeMillimetres) {
  PatternFixture fx;
  CNumEdit* origin = fx.edit("IDC_ORIGIN");
  CNumEdit* length = fx.edit("IDC_LENGTH");
  origin->setFocus();
  QTest::keyClicks(origin, "12.6");
  QTest::keyClick(origin, Qt::Key_Return);
  EXPECT_TRUE(length->hasFocus());
  QTest::keyClicks(length, "30.4");
  QTest::keyClick(length, Qt::Key_Return);
  EXPECT_EQ(fx.beads(0), (std::vector<CBead>{{13, 30}}));
  EXPECT_TRUE(origin->hasFocus());
  EXPECT_EQ(origin->text(), "13");
  EXPECT_EQ(length->text(), "30");
  // The new bead is now the selected one, so the button offers to change it instead of adding
  // another.
  EXPECT_EQ(fx.child<QPushButton>("IDC_ADD_BEAD")->text(), "Upd&ate");
  EXPECT_EQ(fx.child<QLabel>("IDC_BEAD_COUNT")->text(), "1");
  EXPECT_TRUE(fx.doc.IsModified());
  EXPECT_GT(fx.link.changes, 0);
}

// The editor and the ruler are matched by class name, which Qt gives with its namespace. A failure
// lists the class and object name of each control that has no name.
TEST(PatternPage, EveryControlHasAName) {
  PatternFixture fx;
  EXPECT_EQ(unnamedControls(fx.page.get(), {"zelvane::CBeadEditor", "zelvane::CRuler"}), QStringList{});
}

// A refused bead leaves no trace: neither the gun nor the document's modified mark may change.
TEST(PatternPage, AZeroLengthIsRefusedAndAddsNothing) {
  PatternFixture fx;
  fx.edit("IDC_ORIGIN")->setText("50");
  fx.edit("IDC_LENGTH")->setText("0");
  MessageBoxAnswerer boxes({QMessageBox::Ok});
  QTest::mouseClick(fx.child<QPushButton>("IDC_ADD_BEAD"), Qt::LeftButton);
  EXPECT_EQ(boxes.texts(), QStringList{"The Origin or Length values are not valid!"});
  EXPECT_TRUE(fx.beads(0).empty());
  EXPECT_FALSE(fx.doc.IsModified());
}

TEST(PatternPage, AStitchIntervalOfZeroKeepsTheGunTab) {
  PatternFixture fx;
  fx.child<QRadioButton>("IDC_STITCH")->click();
  EXPECT_EQ(fx.program().m_channels[0].m_wBeadType, CChannel::kStitch);
  // The bad value is only noticed when the gun is left, which is what the tab click below does.
  fx.edit("IDC_INTERVAL")->setText("0");
  MessageBoxAnswerer boxes({QMessageBox::Ok});
  fx.clickTab(1);
  EXPECT_EQ(boxes.texts(), QStringList{"Please enter a number between 1 and 10000."});
  // The tab bar has to go back to the first gun together with the page; otherwise the tab would
  // show one gun and the fields another.
  EXPECT_EQ(fx.tabs()->currentIndex(), 0);
  EXPECT_EQ(fx.page->gun(), 0);
  // Asks the page for its focus control, so the answer does not depend on which window is active.
  EXPECT_EQ(fx.page->focusWidget(), fx.edit("IDC_INTERVAL"));
  fx.type("IDC_INTERVAL", "30");
  fx.clickTab(1);
  EXPECT_EQ(fx.page->gun(), 1);
  EXPECT_FLOAT_EQ(fx.program().m_channels[0].m_fInterval, 120.0f) << "30 mm stored as quarter millimetres";
}

// Beads and margins exclude each other: with random lengths there is nothing to draw, so each
// control that edits or views beads rests while the margins open. Choosing Dot afterwards must
// wake the editor again.
TEST(PatternPage, RandomLengthDisablesTheBeadRowAndEnablesTheMargins) {
  PatternFixture fx;
  EXPECT_FALSE(fx.edit("IDC_BEGIN_MARGIN")->isEnabled());
  fx.child<QRadioButton>("IDC_RANDOM")->click();
  for (const char* name : {"IDC_ZOOM_IN", "IDC_ZOOM_OUT", "IDC_SHOW_ALL", "IDC_DELETE_BEAD", "IDC_COPY_BEADS",
                           "IDC_PASTE_BEADS", "IDC_NEW_BEAD"})
    EXPECT_FALSE(fx.button(name)->isEnabled()) << name;
  EXPECT_FALSE(fx.editor()->isEnabled());
  EXPECT_FALSE(fx.page->ruler()->isEnabled());
  EXPECT_FALSE(fx.child<QScrollBar>("IDC_PAN")->isEnabled());
  EXPECT_FALSE(fx.edit("IDC_ORIGIN")->isEnabled());
  EXPECT_TRUE(fx.edit("IDC_BEGIN_MARGIN")->isEnabled());
  EXPECT_TRUE(fx.edit("IDC_END_MARGIN")->isEnabled());
  EXPECT_EQ(fx.program().m_channels[0].m_wBeadType, CChannel::kRandomLength);
  // Dot and Modulate have their own codes, not their radio positions.
  fx.child<QRadioButton>("IDC_DOT")->click();
  EXPECT_EQ(fx.program().m_channels[0].m_wBeadType, CChannel::kDot);
  EXPECT_TRUE(fx.edit("IDC_ON_TIME")->isEnabled());
  EXPECT_TRUE(fx.editor()->isEnabled());
}

// Pasting has three cases: nothing copied is refused, an empty gun takes the beads at once, and a
// gun with beads asks first. The fixture empties the clipboard, which makes the first case
// certain.
TEST(PatternPage, CopyAndPasteBeadsBetweenGuns) {
  PatternFixture fx;
  {
    MessageBoxAnswerer boxes({QMessageBox::Ok});
    QTest::mouseClick(fx.button("IDC_PASTE_BEADS"), Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{"Must copy beads prior to performing paste function."});
  }
  fx.draw(10, 30);
  fx.draw(50, 60);
  ASSERT_EQ(fx.beads(0), (std::vector<CBead>{{10, 20}, {50, 10}}));
  QTest::mouseClick(fx.button("IDC_COPY_BEADS"), Qt::LeftButton);
  fx.clickTab(1);
  ASSERT_EQ(fx.page->gun(), 1);
  {
    MessageBoxAnswerer boxes;  // an empty gun takes the beads without a question
    QTest::mouseClick(fx.button("IDC_PASTE_BEADS"), Qt::LeftButton);
    EXPECT_TRUE(boxes.texts().isEmpty());
  }
  EXPECT_EQ(fx.beads(1), fx.beads(0));
  fx.clickTab(2);
  fx.draw(100, 120);
  {
    MessageBoxAnswerer boxes({QMessageBox::No});
    QTest::mouseClick(fx.button("IDC_PASTE_BEADS"), Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{"Your present pattern will be replaced.  Are you sure?"});
    // No leaves the gun's own bead of 100 to 120 alone.
    EXPECT_EQ(fx.beads(2), (std::vector<CBead>{{100, 20}}));
  }
  MessageBoxAnswerer boxes({QMessageBox::Yes});
  QTest::mouseClick(fx.button("IDC_PASTE_BEADS"), Qt::LeftButton);
  EXPECT_EQ(fx.beads(2), fx.beads(0));
  // The bead that was selected has been replaced, so the selection must not go on pointing at an
  // index in the new list.
  EXPECT_EQ(fx.editor()->selected(), -1);
  // One step undoes the whole paste.
  fx.key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(fx.beads(2), (std::vector<CBead>{{100, 20}}));
}

TEST(PatternPage, APasteOfMoreThanAGunHoldsIsRefusedWhole) {
  PatternFixture fx;
  fx.beads(0) = {{1, 1}};
  // Filled directly, because a gun drawn on the page cannot reach 25 beads. They lie 2 mm apart
  // and end at 98, so only the count is at fault.
  for (int i = 0; i < 25; ++i) SharedBeadClipboard().beads.emplace_back(i * 4.0f, 2.0f);
  MessageBoxAnswerer boxes({QMessageBox::Yes, QMessageBox::Ok});
  QTest::mouseClick(fx.button("IDC_PASTE_BEADS"), Qt::LeftButton);
  // One box only, although the gun holds a bead: the count is judged before the question about
  // replacing the pattern.
  EXPECT_EQ(boxes.texts(), QStringList{"You can only specify up to 24\nbeads per channel"});
  // Refused as a whole: the first 24 beads are not taken either.
  EXPECT_EQ(fx.beads(0), (std::vector<CBead>{{1, 1}}));
  EXPECT_FALSE(fx.doc.IsModified());
}

TEST(PatternPage, DeleteWithoutASelectionAsksBeforeClearingTheGun) {
  PatternFixture fx;
  fx.beads(0) = {{10, 5}, {20, 5}};
  // The beads were written past the page; this loads them and leaves none selected, which is the
  // case the question is for.
  fx.page->onSetActive();
  {
    MessageBoxAnswerer boxes({QMessageBox::No});
    QTest::mouseClick(fx.button("IDC_DELETE_BEAD"), Qt::LeftButton);
    EXPECT_EQ(boxes.texts(),
              QStringList{"A bead is not selected!  Would you like to delete all the beads for this channel?"});
    EXPECT_EQ(boxes.titles(), QStringList{"Delete All Beads?"});
  }
  EXPECT_EQ(fx.beads(0).size(), 2u);
  EXPECT_FALSE(fx.doc.IsModified());
  MessageBoxAnswerer boxes({QMessageBox::Yes});
  QTest::mouseClick(fx.button("IDC_DELETE_BEAD"), Qt::LeftButton);
  EXPECT_TRUE(fx.beads(0).empty());
  EXPECT_TRUE(fx.doc.IsModified());
}

// Each step halves or doubles the range shown: 200 to 100, then back through 200 to 400. The ruler
// and the editor's axis must show the same range, or a bead would be read at the wrong place on
// the ruler.
TEST(PatternPage, ZoomButtonsMoveTheRulerWithTheEditor) {
  PatternFixture fx;
  QTest::mouseClick(fx.button("IDC_ZOOM_IN"), Qt::LeftButton);
  EXPECT_FLOAT_EQ(fx.page->ruler()->minimum(), 0);
  EXPECT_FLOAT_EQ(fx.page->ruler()->maximum(), 100);
  EXPECT_FLOAT_EQ(fx.editor()->editing().axis().viewMax, 100);
  QTest::mouseClick(fx.button("IDC_ZOOM_OUT"), Qt::LeftButton);
  QTest::mouseClick(fx.button("IDC_ZOOM_OUT"), Qt::LeftButton);
  EXPECT_FLOAT_EQ(fx.page->ruler()->maximum(), 400);
  fx.beads(0) = {{30, 10}, {250, 50}};
  QTest::mouseClick(fx.button("IDC_SHOW_ALL"), Qt::LeftButton);
  // The last bead ends at 250 + 50 = 300, and the view leaves 30 more behind it.
  EXPECT_FLOAT_EQ(fx.page->ruler()->maximum(), 330);
}

// One history serves all the guns of the page. Undoing runs back from the newest step whichever
// gun it belongs to, and the page changes to that gun so the user sees what happened.
TEST(PatternPage, UndoAndRedoFromTheKeyboardAcrossGuns) {
  PatternFixture fx;
  fx.draw(10, 30);
  fx.clickTab(1);
  fx.draw(40, 50);
  ASSERT_EQ(fx.beads(1).size(), 1u);
  // Undo comes first and redo second. The same two actions stay in use, and their texts and
  // enabling change with the history.
  const QList<QAction*> entries = fx.editor()->actions();  // its context menu
  ASSERT_EQ(entries.size(), 2);
  EXPECT_EQ(entries[0]->text(), "&Undo Insert Bead");
  EXPECT_FALSE(entries[1]->isEnabled());
  fx.key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(fx.beads(1).empty());
  EXPECT_EQ(entries[1]->text(), "&Redo Insert Bead");
  fx.key(Qt::Key_Z, Qt::ControlModifier);  // the step on gun 1: the page goes there
  EXPECT_EQ(fx.page->gun(), 0);
  EXPECT_TRUE(fx.beads(0).empty());
  fx.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(fx.beads(0), (std::vector<CBead>{{10, 20}}));
  // Ctrl+Y redoes as Ctrl+Shift+Z does. This step belongs to the second gun, so the page goes back
  // there.
  fx.key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(fx.page->gun(), 1);
  EXPECT_EQ(fx.beads(1), (std::vector<CBead>{{40, 10}}));
}

// A line edit has an undo of its own on the same keys. It may use them only while it has typing to
// take back; otherwise they must pass on to the bead history.
TEST(PatternPage, UndoKeysReachTheBeadsFromAFieldWithNothingOfItsOwnToUndo) {
  PatternFixture fx;
  // Stitch, so that its interval and glue savings fields take the focus too.
  fx.child<QRadioButton>("IDC_STITCH")->click();
  CNumEdit* origin = fx.edit("IDC_ORIGIN");
  fx.type("IDC_ORIGIN", "10");
  QTest::keyClick(origin, Qt::Key_Return);
  QTest::keyClicks(fx.edit("IDC_LENGTH"), "20");
  QTest::keyClick(fx.edit("IDC_LENGTH"), Qt::Key_Return);
  ASSERT_EQ(fx.beads(0), (std::vector<CBead>{{10, 20}}));
  ASSERT_TRUE(origin->hasFocus());
  // The page has written the stored value into the field since the typing, so the field has
  // nothing of its own left to undo.
  fx.key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(fx.beads(0).empty());
  fx.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(fx.beads(0), (std::vector<CBead>{{10, 20}}));
  // The other fields of the page let the keys through as well.
  for (const char* name : {"IDC_LENGTH", "IDC_INTERVAL", "IDC_GLUE_SAVINGS"}) {
    fx.child<QLineEdit>(name)->setFocus();
    ASSERT_TRUE(fx.child<QLineEdit>(name)->hasFocus()) << name;
    fx.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(fx.beads(0).empty()) << name;
    // Puts the bead back, so that the next field starts from the same state.
    fx.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(fx.beads(0).size(), 1u) << name;
  }
  // A field with typing of its own takes that back first, then the beads.
  origin->setFocus();
  const QString shown = origin->text();
  QTest::keyClicks(origin, "5");
  ASSERT_EQ(origin->text(), shown + "5");
  fx.key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(origin->text(), shown);
  // The first press took back only the typed 5; the bead is still there until the second.
  EXPECT_EQ(fx.beads(0).size(), 1u);
  fx.key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(fx.beads(0).empty());
}

TEST(PatternPage, AfterADragTheFieldsReadWhatIsStored) {
  PatternFixture fx;
  fx.beads(0) = {{10, 10}, {40, 10}};
  fx.page->onSetActive();
  // A step that leaves the bead well past the middle between two whole
  // millimetres: the release rounds it on to the next one.
  const float scale = static_cast<float>(fx.editor()->width() - 4) / 200.0f;
  // Tries steps of 2 pixels and more until one ends between 0.6 and 0.9 of a millimetre. At 3.5
  // pixels per millimetre, 2 pixels give 0.57, too little, and 3 give 0.86, so the bead would stop
  // at 10.86 and be rounded to 11.
  int step = 1;
  for (float frac = 0; !(frac > 0.6f && frac < 0.9f); frac = step / scale - std::floor(step / scale)) ++step;
  // Moved by that step, then on towards the next bead, which refuses it; the
  // button comes up over that bead.
  dragAcross(fx.editor(), fx.x(15), {fx.x(15) + step, fx.x(45)});
  const CBead& moved = fx.beads(0)[0];
  // Makes sure the bead did move; if the drag had failed, the fields would agree with the old
  // values and prove nothing.
  EXPECT_NE(moved, CBead(10, 10));
  // The button came up where the bead could not go, so the fields must show the rounded place in
  // the list, not the pointer's and not the one before rounding.
  EXPECT_EQ(fx.edit("IDC_ORIGIN")->text().toFloat(), moved.m_fOrigin);
  EXPECT_EQ(fx.edit("IDC_LENGTH")->text().toFloat(), moved.m_fLength);
  EXPECT_EQ(fx.beads(0)[1], CBead(40, 10));
}

// The two buttons belong to the sheet while the history belongs to its Pattern page, so their
// enabling and tips must follow each edit, undo, redo and change of page.
TEST(PatternPage, TheSheetsUndoAndRedoButtonsFollowTheHistory) {
  CMorletDoc doc(CMorletDoc::kMetric);
  CProgram added(1);
  added.Initialize();
  doc.InsertProgram(added);
  CProgramSheet sheet(doc, doc.m_programs[0]);
  sheet.resize(760, 520);
  showActive(&sheet);
  auto* undo = sheet.findChild<QToolButton*>("IDC_UNDO");
  auto* redo = sheet.findChild<QToolButton*>("IDC_REDO");
  ASSERT_TRUE(undo && redo);
  EXPECT_EQ(undo->accessibleName(), "Undo");
  EXPECT_EQ(redo->accessibleName(), "Redo");
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_EQ(undo->toolTip(), "Nothing to undo");

  CBeadEditor* editor = sheet.patternPage()->beadEditor();
  const auto x = [editor](float mm) { return editor->editing().axis().toPixel(mm, editor->width()); };
  dragAcross(editor, x(10), {x(20), x(30)});
  // Taken once and read after every step, so undo and redo must change this list in place.
  std::vector<CBead>& beads = doc.m_programs[0].m_channels[0].m_beads;
  ASSERT_EQ(beads, (std::vector<CBead>{{10, 20}}));
  EXPECT_TRUE(undo->isEnabled());
  EXPECT_FALSE(redo->isEnabled());
  EXPECT_TRUE(undo->toolTip().startsWith("Undo Insert Bead")) << undo->toolTip().toStdString();

  QTest::mouseClick(undo, Qt::LeftButton);
  EXPECT_TRUE(beads.empty());
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_TRUE(redo->isEnabled());
  EXPECT_TRUE(redo->toolTip().startsWith("Redo Insert Bead")) << redo->toolTip().toStdString();
  QTest::mouseClick(redo, Qt::LeftButton);
  EXPECT_EQ(beads.size(), 1u);
  // The keys work with the focus on the buttons as well.
  undo->setFocus();
  QTest::keyClick(undo, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(beads.empty());
  redo->setFocus();
  QTest::keyClick(redo, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(beads.size(), 1u);

  // They act on the Pattern page, so they rest while another page is shown.
  sheet.tabs()->setCurrentIndex(1);
  EXPECT_FALSE(undo->isEnabled());
  sheet.tabs()->setCurrentIndex(0);
  // The history outlasts the visit to the other page: the step can still be undone.
  EXPECT_TRUE(undo->isEnabled());
}

TEST(PatternPage, MarginsAndIntervalConvertBetweenInchesAndQuarterMillimetres) {
  PatternFixture fx(CMorletDoc::kEnglish);
  CChannel& c = fx.program().m_channels[0];
  c.m_wBeadType = CChannel::kRandomLength;
  // An inch is 101.6 quarter millimetres, so 1.25 inches are 127 and 2.5 are 254.
  c.m_fBeginMargin = 127;  // 1.25 in
  c.m_fInterval = 254;     // 2.5 in
  fx.page->onSetActive();
  EXPECT_EQ(fx.edit("IDC_BEGIN_MARGIN")->text(), "1.3");  // one decimal in inches
  EXPECT_EQ(fx.edit("IDC_INTERVAL")->text(), "2.5");
  // The field shows 1.3, which would be stored as about 132. Leaving the page must keep 127, so a
  // field nobody changed is not written back from its rounded text.
  EXPECT_TRUE(fx.page->onKillActive());
  EXPECT_FALSE(fx.doc.IsModified()) << "loading and storing unchanged values changes nothing";
  fx.type("IDC_BEGIN_MARGIN", "-1");
  EXPECT_TRUE(fx.page->onKillActive());
  EXPECT_TRUE(fx.doc.IsModified());
  // -1 is stored as it stands. Converted like a length it would have become -101.6.
  EXPECT_FLOAT_EQ(c.m_fBeginMargin, -1);
  EXPECT_FLOAT_EQ(c.m_fInterval, 254);
}

// Takes drawn beads through the file twice: once read back by the model in this process, once by
// the separate command-line program. The beads on guns 1 and 4 would show up any mixing of
// channels on the way.
TEST(PatternPage, ADrawnPatternSurvivesASaveAndTheCompanionsExport) {
  PatternFixture fx;
  fx.draw(10, 30);
  fx.draw(50, 60);
  fx.clickTab(3);
  fx.draw(5, 8);
  // Has the page store its fields into the document before saving, as when the user leaves it.
  ASSERT_TRUE(fx.page->onKillActive());
  // Removes itself and the saved file when the test ends, whether it passes or not.
  QTemporaryDir dir;
  const std::string path = dir.filePath("drawn.prj").toStdString();
  ASSERT_TRUE(SaveProject(fx.doc, path).bOk);
  CMorletDoc again;
  ASSERT_TRUE(OpenProject(again, path).bOk);
  EXPECT_TRUE(SameProjectContents(fx.doc, again));
  EXPECT_EQ(again.m_programs[1].m_channels[0].m_beads, (std::vector<CBead>{{10, 20}, {50, 10}}));

  // The program is looked for beside the test's own executable, so it has to be built into the
  // same directory.
  QProcess ctl;
  ctl.start(QCoreApplication::applicationDirPath() + "/zelvanectl", {"export", QString::fromStdString(path)});
  ASSERT_TRUE(ctl.waitForFinished(10000));
  ASSERT_EQ(ctl.exitCode(), 0) << ctl.readAllStandardError().toStdString();
  // The second entry is the program the page edited, in the order of the document's list.
  const QJsonObject program = QJsonDocument::fromJson(ctl.readAllStandardOutput())["programs"][1].toObject();
  // JSON numbers arrive as doubles; whole millimetres turn into floats without loss, so the beads
  // can be compared exactly.
  auto exported = [&](int gun) {
    std::vector<CBead> beads;
    for (const QJsonValue bead : program["channels"][gun]["beads"].toArray())
      beads.emplace_back(static_cast<float>(bead["origin"].toDouble()), static_cast<float>(bead["length"].toDouble()));
    return beads;
  };
  EXPECT_EQ(exported(0), (std::vector<CBead>{{10, 20}, {50, 10}}));
  EXPECT_EQ(exported(3), (std::vector<CBead>{{5, 3}}));
}

}  // namespace
