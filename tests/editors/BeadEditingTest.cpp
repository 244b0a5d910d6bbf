// The bead editor's pointer rules without a window: insert by dragging,
// move, stretch by either edge, the gap and the least length, snapping on
// release, delete, and undo/redo of every kind of edit step by step.
#include <gtest/gtest.h>

#include <functional>

#include "editors/editing/BeadEditing.h"
#include "editors/editing/BeadUndo.h"
#include "model/MorletDoc.h"

using namespace zelvane;

namespace {

constexpr int kWidth = 404;  // 0..200 mm over 400 usable pixels: 2 px per mm
int px(float mm) { return 2 + static_cast<int>(mm * 2); }

struct EditorFixture {
  CProgram program{1};
  BeadUndoStack undo{program};
  BeadEditing editor;
  int modified = 0;

  explicit EditorFixture(std::vector<CBead> beads = {}, uint16_t units = CMorletDoc::kMetric) {
    program.Initialize();
    program.m_channels[0].m_beads = std::move(beads);
    editor.setUnits(units);
    editor.axis().reset(units);
    editor.setChannel(&program.m_channels[0], 0);
    editor.setUndoStack(&undo);
    editor.onModified = [this] { ++modified; };
  }
  std::vector<CBead>& beads() { return program.m_channels[0].m_beads; }
  void drag(int from, std::vector<int> path) {
    editor.press(from, kWidth);
    for (int x : path) editor.move(x, kWidth);
    editor.release(path.empty() ? from : path.back(), kWidth);
  }
};

TEST(BeadEditing, DragOnEmptySpaceInsertsAndStretchesThenSnaps) {
  EditorFixture fx;
  fx.editor.press(px(20), kWidth);
  EXPECT_EQ(fx.editor.selected(), -1);
  fx.editor.move(px(20.3f), kWidth);
  ASSERT_EQ(fx.beads().size(), 1u);
  EXPECT_FLOAT_EQ(fx.beads()[0].m_fLength, 1.0f);  // a drag starts with the least length
  fx.editor.move(px(40.3f), kWidth);
  fx.editor.release(px(40.3f), kWidth);
  EXPECT_EQ(fx.beads(), (std::vector<CBead>{{20, 20}}));
  EXPECT_EQ(fx.editor.selected(), 0);
  EXPECT_GT(fx.modified, 0);
}

TEST(BeadEditing, MoveStopsOneGapBeforeTheNextBeadAndResumesWhenThePointerComesBack) {
  EditorFixture fx({{10, 10}, {40, 10}});
  fx.editor.press(px(15), kWidth);
  EXPECT_EQ(fx.editor.selected(), 0);
  fx.editor.move(px(30), kWidth);  // 25..35
  fx.editor.move(px(35), kWidth);  // 30..40 would touch the next bead: refused
  EXPECT_EQ(fx.beads()[0], CBead(25, 10));
  fx.editor.move(px(33), kWidth);  // measured from the last accepted step: 28..38
  EXPECT_EQ(fx.beads()[0], CBead(28, 10));
  fx.editor.release(px(33), kWidth);
  EXPECT_EQ(fx.beads()[1], CBead(40, 10));
}

TEST(BeadEditing, StretchByEitherEdgeKeepsTheLeastLength) {
  EditorFixture fx({{10, 10}, {40, 10}});
  // End edge: shrink to less than 1 mm is refused, to exactly 1 mm accepted.
  fx.editor.press(px(20) - 1, kWidth);
  fx.editor.move(px(10.5f) - 1, kWidth);
  EXPECT_EQ(fx.beads()[0], CBead(10, 10));
  fx.editor.move(px(11) - 1, kWidth);
  EXPECT_EQ(fx.beads()[0], CBead(10, 1));
  fx.editor.release(px(11) - 1, kWidth);
  // Origin edge of the second bead: out to one gap after the first, no further.
  fx.editor.press(px(40) + 1, kWidth);
  fx.editor.move(px(12) + 1, kWidth);  // would start at 12 = 10 + 1 + 1: accepted
  EXPECT_EQ(fx.beads()[1], CBead(12, 38));
  fx.editor.move(px(11.5f) + 1, kWidth);
  EXPECT_EQ(fx.beads()[1], CBead(12, 38));
  fx.editor.release(px(11.5f) + 1, kWidth);
}

TEST(BeadEditing, ReleaseSnapsInchesToTenthsAndKeepsANeighbourGap) {
  EditorFixture fx({{2.04f, 2.25f}}, CMorletDoc::kEnglish);
  const int x = fx.editor.axis().toPixel(3.0f, kWidth);
  fx.editor.press(x, kWidth);
  fx.editor.release(x, kWidth);
  EXPECT_FLOAT_EQ(fx.beads()[0].m_fOrigin, 2.0f);
  EXPECT_FLOAT_EQ(fx.beads()[0].m_fLength, 2.3f);

  // Snapping 10.4 + 10.5 would end at 21, inside the gap before 21.9: the
  // bead lands on the nearest whole millimetres that keep the gap.
  EditorFixture tight({{10.4f, 10.5f}, {21.9f, 5}});
  tight.editor.press(px(15), kWidth);
  tight.editor.release(px(15), kWidth);
  EXPECT_EQ(tight.beads()[0], CBead(10, 10));
}

// The bead the press took hold of is the one snapped, wherever the pointer
// is let go, so the fields (whole millimetres) read what is stored.
TEST(BeadEditing, ReleaseSnapsTheDraggedBeadWhereverThePointerIsLetGo) {
  struct Case {
    const char* what;
    int press;
    std::vector<int> path;  // the last point is where the button comes up
    std::vector<CBead> after;
  } cases[] = {
      // 24.5..34.5, then a step to 31..41 is refused; let go over the gap.
      {"move, let go past the bead", px(15), {61, px(36)}, {{25, 10}, {40, 10}}},
      // Same drag, let go over the next bead (which stays as it was).
      {"move, let go over the neighbour", px(15), {61, px(45)}, {{25, 10}, {40, 10}}},
      // End edge out to 27.5, then a step past the gap is refused.
      {"stretch, let go past the bead", px(20) - 1, {56, 80}, {{10, 18}, {40, 10}}},
  };
  for (const Case& c : cases) {
    EditorFixture fx({{10, 10}, {40, 10}});
    fx.drag(c.press, c.path);
    EXPECT_EQ(fx.beads(), c.after) << c.what;
    EXPECT_EQ(fx.editor.selected(), 0) << c.what;
  }
}

TEST(BeadEditing, ADragWithNoPlaceOnTheGridIsTakenBack) {
  // Between 16.2 and 17.8 no whole-millimetre bead of 1 mm or more fits.
  const std::vector<CBead> start{{0, 15.2f}, {16.5f, 1}, {18.8f, 5}};
  EditorFixture fx(start);
  fx.editor.axis().viewMin = 10;  // 20 px per mm
  fx.editor.axis().viewMax = 30;
  const int middle = fx.editor.axis().toPixel(17, kWidth);
  fx.editor.press(middle, kWidth);
  ASSERT_EQ(fx.editor.selected(), 1);
  fx.editor.move(middle + 4, kWidth);  // 16.7..17.7, a valid place off the grid
  EXPECT_FLOAT_EQ(fx.beads()[1].m_fOrigin, 16.7f);
  fx.editor.release(middle + 4, kWidth);
  EXPECT_EQ(fx.beads(), start);
  EXPECT_EQ(fx.editor.selected(), 1);
  EXPECT_FALSE(fx.undo.canUndo());
}

TEST(BeadEditing, ADrawnBeadStartsWhereTheButtonWentDown) {
  // A fast drag: the first move is reported 7 mm on from the press.
  EditorFixture fx({{10, 10}});
  fx.drag(px(143), {px(150), px(170)});
  EXPECT_EQ(fx.beads(), (std::vector<CBead>{{10, 10}, {143, 27}}));
  EXPECT_EQ(fx.undo.undoLabel(), "Insert Bead");
  // The first reported move alone already stretches the new bead to the pointer.
  EditorFixture one;
  one.editor.press(px(60), kWidth);
  one.editor.move(px(75), kWidth);
  EXPECT_EQ(one.beads(), (std::vector<CBead>{{60, 15}}));
}

TEST(BeadEditing, TwentyFifthBeadIsRefusedAndThePressEnds) {
  std::vector<CBead> beads;
  for (int i = 0; i < 24; ++i) beads.emplace_back(i * 5.0f, 2.0f);
  EditorFixture fx(beads);
  fx.editor.press(px(150), kWidth);
  const PointerOutcome out = fx.editor.move(px(151), kWidth);
  EXPECT_EQ(out.refused, InsertRefusal::LimitReached);
  EXPECT_FALSE(fx.editor.pressed());
  EXPECT_EQ(fx.beads().size(), 24u);
  EXPECT_FALSE(fx.undo.canUndo());
}

TEST(BeadEditing, DeleteMovesTheSelectionToTheBeadBefore) {
  EditorFixture fx({{10, 5}, {20, 5}, {30, 5}});
  fx.editor.setSelected(0);
  EXPECT_TRUE(fx.editor.deleteSelected());
  EXPECT_EQ(fx.editor.selected(), 0);
  EXPECT_EQ(fx.beads().front(), CBead(20, 5));
  fx.editor.setSelected(1);
  fx.editor.deleteSelected();
  EXPECT_EQ(fx.editor.selected(), 0);
  fx.editor.deleteSelected();
  EXPECT_EQ(fx.editor.selected(), -1);
  EXPECT_FALSE(fx.editor.deleteSelected());
}

// Each sequence is undone to its start and redone to its end, comparing the
// channel after every step.
struct UndoCase {
  const char* name;
  std::vector<CBead> start;
  std::vector<std::function<void(EditorFixture&)>> steps;
};

void recorded(EditorFixture& fx, const char* label, const std::function<void()>& edit) {
  const ChannelSnapshot before = fx.undo.snapshot(0);
  edit();
  fx.undo.record(0, label, before);
}

class BeadUndoTest : public ::testing::TestWithParam<UndoCase> {};

TEST_P(BeadUndoTest, UndoToTheStartAndRedoToTheEndStepByStep) {
  const UndoCase& c = GetParam();
  EditorFixture fx(c.start);
  std::vector<ChannelSnapshot> states{fx.undo.snapshot(0)};
  for (const auto& step : c.steps) {
    step(fx);
    states.push_back(fx.undo.snapshot(0));
    ASSERT_NE(states.back(), states[states.size() - 2]) << "every step of the table changes the channel";
  }
  for (size_t i = states.size() - 1; i > 0; --i) {
    EXPECT_EQ(fx.undo.undo(), 0);
    EXPECT_EQ(fx.undo.snapshot(0), states[i - 1]) << "undo to state " << i - 1;
  }
  EXPECT_FALSE(fx.undo.canUndo());
  for (size_t i = 1; i < states.size(); ++i) {
    EXPECT_EQ(fx.undo.redo(), 0);
    EXPECT_EQ(fx.undo.snapshot(0), states[i]) << "redo to state " << i;
  }
  EXPECT_FALSE(fx.undo.canRedo());
}

auto dragInsert = [](EditorFixture& fx) { fx.drag(px(60), {px(60.2f), px(75.2f)}); };
auto moveFirst = [](EditorFixture& fx) { fx.drag(px(15), {px(18), px(21)}); };
auto stretchEnd = [](EditorFixture& fx) { fx.drag(px(20) - 1, {px(25) - 1}); };
auto stretchOrigin = [](EditorFixture& fx) { fx.drag(px(10) + 1, {px(5) + 1}); };
auto deleteFirst = [](EditorFixture& fx) {
  recorded(fx, "Delete Bead", [&] {
    fx.editor.setSelected(0);
    fx.editor.deleteSelected();
  });
};
auto addBead = [](EditorFixture& fx) { recorded(fx, "Add Bead", [&] { fx.editor.insertBead(100, 10); }); };
auto updateFirst = [](EditorFixture& fx) {
  recorded(fx, "Update Bead", [&] { fx.beads()[0] = CBead(2, 3); });
};
auto pasteTwo = [](EditorFixture& fx) {
  recorded(fx, "Paste Beads", [&] { fx.beads() = {{1, 1}, {3, 1}}; });
};
auto toStitch = [](EditorFixture& fx) {
  recorded(fx, "Bead Type", [&] { fx.program.m_channels[0].m_wBeadType = CChannel::kStitch; });
};

INSTANTIATE_TEST_SUITE_P(
    Sequences, BeadUndoTest,
    ::testing::Values(UndoCase{"InsertMoveStretch", {{10, 10}}, {dragInsert, moveFirst, stretchEnd}},
                      UndoCase{"StretchBothEdgesThenDelete", {{10, 10}, {40, 5}}, {stretchOrigin, stretchEnd, deleteFirst}},
                      UndoCase{"AddUpdatePasteType", {{10, 10}}, {addBead, updateFirst, pasteTwo, toStitch}},
                      UndoCase{"DeleteToEmptyThenInsert", {{10, 10}}, {deleteFirst, dragInsert}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BeadUndo, ANewEditDropsTheRedoAndAPressThatChangedNothingIsNoStep) {
  EditorFixture fx({{10, 10}});
  fx.drag(px(15), {});  // a click selects, changes nothing
  EXPECT_FALSE(fx.undo.canUndo());
  moveFirst(fx);
  EXPECT_EQ(fx.undo.undoLabel(), "Move Bead");
  fx.undo.undo();
  stretchEnd(fx);
  EXPECT_FALSE(fx.undo.canRedo());
  EXPECT_EQ(fx.undo.undoLabel(), "Stretch Bead");
}

}  // namespace
