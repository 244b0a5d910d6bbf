// The bead editor driven with the mouse and the Delete key: insert by
// dragging, move, stretch by each edge, refusals at the gap and the least
// length, snapping in both unit systems, Delete answered No and Yes, the
// 24-bead limit, and what it paints.
#include <QMessageBox>
#include <gtest/gtest.h>

#include "../shell/ShellTestSupport.h"
#include "EditorTestSupport.h"
#include "editors/CBeadEditor.h"
#include "editors/editing/BeadUndo.h"
#include "model/MorletDoc.h"

using namespace zelvane;

namespace {

// Drives a real bead editor with sent mouse and key events, then checks the stored beads, the
// signals, the message boxes and the painted pixels. EditorWindow owns the program and the editor
// on its first channel, so a drag ends up in the same list that beads() reads. px turns
// millimetres into the pixel to aim at: two pixels for each millimetre after a margin of two, so
// px(20) is 42. That holds only for the width of 404 and the metric view of 0 to 200 that the
// constructor sets up.
int px(float mm) { return 2 + static_cast<int>(mm * 2); }  // 0..200 mm on 404 pixels

struct EditorWindow {
  // Declared before the editor, so it is destroyed after it: the editor works on a pointer to this
  // program's first channel.
  CProgram program{1};
  CBeadEditor editor;
  std::vector<int> selections;
  int modified = 0;

  // The beads go in after Initialize, so nothing it sets up can replace them, and before
  // setChannel, so the editor meets them when it gets the channel.
  explicit EditorWindow(std::vector<CBead> beads = {}, uint16_t units = CMorletDoc::kMetric) {
    program.Initialize();
    program.m_channels[0].m_beads = std::move(beads);
    editor.resize(404, 34);
    editor.setUnits(units);
    // The axis takes the units as well as the editor; pixels are worked out from the axis, so the
    // two must agree.
    editor.editing().axis().reset(units);
    editor.setChannel(&program.m_channels[0], 0);
    QObject::connect(&editor, &CBeadEditor::beadSelected, [this](int i) { selections.push_back(i); });
    QObject::connect(&editor, &CBeadEditor::modified, [this] { ++modified; });
    showActive(&editor);
  }
  // The live list, not a copy: after a drag the next call shows what the editor stored.
  std::vector<CBead>& beads() { return program.m_channels[0].m_beads; }
};

TEST(BeadEditorWidget, DragOnEmptySpaceDrawsABeadAndDragsMoveAndStretchIt) {
  EditorWindow w;
  // px drops the fraction, so 40.3 mm becomes pixel 82, which is 40 mm exactly. The bead therefore
  // runs from 20 to 40.
  dragAcross(&w.editor, px(20), {px(20) + 1, px(30), px(40.3f)});
  ASSERT_EQ(w.beads(), (std::vector<CBead>{{20, 20}}));
  EXPECT_EQ(w.editor.selected(), 0);
  EXPECT_GT(w.modified, 0);
  EXPECT_EQ(w.selections.back(), 0);

  dragAcross(&w.editor, px(30), {px(40), px(50)});  // the body: move by 20 mm
  EXPECT_EQ(w.beads()[0], CBead(40, 20));
  dragAcross(&w.editor, px(60) - 1, {px(65) - 1, px(70) - 1});  // the end edge
  EXPECT_EQ(w.beads()[0], CBead(40, 30));
  // One pixel inside the bead takes hold of its origin edge. The end stays at 70 while the origin
  // goes from 40 to 30, so the length grows from 30 to 40.
  dragAcross(&w.editor, px(40) + 1, {px(35) + 1, px(30) + 1});  // the origin edge
  EXPECT_EQ(w.beads()[0], CBead(30, 40));
}

TEST(BeadEditorWidget, RefusesTheGapAndTheLeastLengthAndFollowsAgainWhenThePointerComesBack) {
  EditorWindow w({{10, 10}, {40, 10}});
  QTest::mousePress(&w.editor, Qt::LeftButton, Qt::NoModifier, QPoint(px(15), 17));
  QTest::mouseMove(&w.editor, QPoint(px(30), 17));  // 25..35
  QTest::mouseMove(&w.editor, QPoint(px(35), 17));  // 30..40: inside the gap, refused
  EXPECT_EQ(w.beads()[0], CBead(25, 10));
  // The place follows from where the bead was grabbed, 5 mm after its origin: 33 - 5 gives 28.
  // Adding only the last step, from 35 back to 33, to the accepted 25 would give 23.
  QTest::mouseMove(&w.editor, QPoint(px(33), 17));
  QTest::mouseRelease(&w.editor, Qt::LeftButton, Qt::NoModifier, QPoint(px(33), 17));
  EXPECT_EQ(w.beads()[0], CBead(28, 10));

  // Shrinking the end edge stops at 1 mm.
  dragAcross(&w.editor, px(38) - 1, {px(28.5f) - 1, px(28) - 1, px(29) - 1});
  // From the grab at 38 the three moves ask for lengths of 0.5, 0 and 1 mm. The first two are
  // under the least length, and the last is just allowed.
  EXPECT_EQ(w.beads()[0], CBead(28, 1));
}

TEST(BeadEditorWidget, ReleaseSnapsToWholeMillimetresOrTenthsOfAnInch) {
  EditorWindow metric({{12.6f, 30.4f}});
  // An empty path is a press and release in one spot, so the rounding must come from the release
  // itself and not from a move.
  dragAcross(&metric.editor, px(25), {});
  EXPECT_EQ(metric.beads()[0], CBead(13, 30));

  EditorWindow english({{2.04f, 2.25f}}, CMorletDoc::kEnglish);
  // px counts millimetres, so the inch view asks the axis for its pixel. 3.0 lies inside the bead,
  // which runs from 2.04 to 4.29.
  const int x = english.editor.editing().axis().toPixel(3.0f, english.editor.width());
  dragAcross(&english.editor, x, {});
  EXPECT_FLOAT_EQ(english.beads()[0].m_fOrigin, 2.0f);
  EXPECT_FLOAT_EQ(english.beads()[0].m_fLength, 2.3f);
}

TEST(BeadEditorWidget, DeleteKeyAsksAndOnlyYesDeletes) {
  EditorWindow w({{10, 5}, {20, 5}, {30, 5}});
  dragAcross(&w.editor, px(12), {});
  ASSERT_EQ(w.editor.selected(), 0);
  {
    // The block ends this answerer before the one that says Yes is made, so the two never wait for
    // a box together.
    MessageBoxAnswerer boxes({QMessageBox::No});
    QTest::keyClick(&w.editor, Qt::Key_Delete);
    EXPECT_EQ(boxes.texts(), QStringList{"Are you sure that you want to delete this bead?"});
    EXPECT_EQ(boxes.titles(), QStringList{"Verify"});
  }
  EXPECT_EQ(w.beads().size(), 3u);
  MessageBoxAnswerer boxes({QMessageBox::Yes});
  // Counted from here, so that signals from the click or from the refused deletion cannot pass for
  // the one the deletion must send.
  const int before = w.modified;
  QTest::keyClick(&w.editor, Qt::Key_Delete);
  EXPECT_EQ(w.beads(), (std::vector<CBead>{{20, 5}, {30, 5}}));
  EXPECT_EQ(w.editor.selected(), 0) << "the new first bead is selected";
  EXPECT_GT(w.modified, before) << "a deletion by key marks the project too";
}

TEST(BeadEditorWidget, TheTwentyFifthBeadShowsTheLimitAndEndsThePress) {
  std::vector<CBead> beads;
  for (int i = 0; i < 24; ++i) beads.emplace_back(i * 5.0f, 2.0f);
  EditorWindow w(beads);
  MessageBoxAnswerer boxes({QMessageBox::Ok});
  // The last bead ends at 117, so 150 is free space and only the count can refuse. The moves go on
  // after the box; a single text in the list shows that they do not ask again.
  dragAcross(&w.editor, px(150), {px(151), px(160), px(170)});
  EXPECT_EQ(boxes.texts(), QStringList{"You can only specify up to 24\nbeads per channel"});
  EXPECT_EQ(boxes.titles(), QStringList{"Error"});
  EXPECT_EQ(w.beads().size(), 24u);
}

TEST(BeadEditorWidget, PaintsSelectedBlueOthersYellowAndHatchesPatternedTypes) {
  EditorWindow w({{10, 40}, {100, 40}});
  w.editor.setSelected(1);
  QImage image = w.editor.grab().toImage();
  EXPECT_EQ(image.pixelColor(px(30), 17), QColor(255, 255, 0));
  EXPECT_EQ(image.pixelColor(px(120), 17), QColor(0, 0, 255));
  EXPECT_EQ(image.pixelColor(px(70), 17), QColor(192, 192, 192));
  // Set straight on the channel without telling the editor: the next grab must read the bead type
  // from there.
  w.program.m_channels[0].m_wBeadType = CChannel::kStitch;
  image = w.editor.grab().toImage();
  bool black = false, yellow = false;
  // One pixel may fall on a hatch line or between two, so a stretch of the row is searched for
  // both colours. 20 to 40 lies well inside the bead of 10 to 50, so no background gets in.
  for (int x = px(20); x < px(40); ++x) {
    const QColor c = image.pixelColor(x, 17);
    black |= c == QColor(0, 0, 0);
    yellow |= c == QColor(255, 255, 0);
  }
  EXPECT_TRUE(black && yellow) << "cross-hatch over the bead colour";
  w.program.m_channels[0].m_wBeadType = CChannel::kRandomLength;
  image = w.editor.grab().toImage();
  EXPECT_EQ(image.pixelColor(px(30), 17), QColor(192, 192, 192)) << "random length beads do not show";
}

}  // namespace
