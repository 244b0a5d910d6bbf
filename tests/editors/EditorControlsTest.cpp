// The numeric edit and the ruler with its limits dialog, driven with keys
// and the mouse.
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "../shell/ShellTestSupport.h"
#include "EditorTestSupport.h"
#include "editors/CNumEdit.h"
#include "editors/CRuler.h"
#include "editors/ProgramDialogs.h"

using namespace zelvane;

namespace {

// Checks two controls by what a user sees: the numeric edit rewrites its text when the focus
// leaves it and reports Enter by a signal, and the ruler chooses its labels and takes new limits
// from a dialog. A second field in the window gives the focus somewhere to go, which is what sets
// off the rewriting. Where a click opens a dialog, the answerers must be armed first, because the
// click returns only after the dialog is closed.
TEST(NumEdit, LeavingTheFieldShowsTheNumberWithItsDecimals) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* edit = new CNumEdit(&window);
  auto* other = new QLineEdit(&window);
  layout->addWidget(edit);
  layout->addWidget(other);
  showActive(&window);
  // Reading stops at the first character that is not part of the number and skips leading blanks,
  // so "  3.14159xyz" gives 3.14. Text without a number counts as 0, and 12.6 without decimals is
  // rounded to 13, not cut.
  struct Case { int decimals; const char* typed; const char* shown; } cases[] = {
      {1, "12", "12.0"}, {1, "abc", "0.0"}, {1, "", "0.0"}, {0, "12.6", "13"},
      {2, "  3.14159xyz", "3.14"}, {4, "-1", "-1.0000"}, {7, "12.345", "12.345"},  // no such decimals: as typed
      {1, "2,5", "2.5"},  // a comma typed is the decimal point
      {1, "nan", "nan"}, {1, "-inf", "-inf"},  // left as typed: the page refuses them by name
  };
  for (const Case& c : cases) {
    edit->setDecimals(c.decimals);
    edit->setFocus();
    // The same edit serves each case and still holds the last result; without this the keys would
    // add to it.
    edit->clear();
    QTest::keyClicks(edit, c.typed);
    other->setFocus();
    EXPECT_EQ(edit->text(), c.shown) << c.typed;
  }
}

TEST(NumEdit, EnterReportsTheNotifyCodeAndNeitherTypesNorClosesTheDialog) {
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  auto* edit = new CNumEdit(&dialog);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
  // A default button is what a dialog presses on Enter, so the dialog would close here if the
  // field let the key through.
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  layout->addWidget(edit);
  layout->addWidget(buttons);
  edit->setNotifyCode(1);
  std::vector<int> codes;
  QObject::connect(edit, &CNumEdit::enterPressed, [&](int code, CNumEdit* from) {
    EXPECT_EQ(from, edit);
    codes.push_back(code);
  });
  showActive(&dialog);
  edit->setFocus();
  QTest::keyClicks(edit, "42");
  QTest::keyClick(edit, Qt::Key_Return);
  QTest::keyClick(edit, Qt::Key_Enter);
  // Return and the keypad's Enter are different keys in Qt; each must report the code once.
  EXPECT_EQ(codes, (std::vector<int>{1, 1}));
  EXPECT_EQ(edit->text(), "42");
  EXPECT_TRUE(dialog.isVisible()) << "Enter in the field does not press the default button";
}

TEST(Ruler, AutomaticStepWithTheRulersOwnFontMetrics) {
  CRuler ruler;
  ruler.resize(480, 24);
  ruler.setLimits(0, 200);
  // The step depends on the font, so the test measures the widest label itself and stops here if
  // the numbers below could not hold.
  const int needed = QFontMetrics(ruler.font()).horizontalAdvance("200");
  ASSERT_GT(needed, 10);
  ASSERT_LE(needed, 24) << "8-point labels of three digits fit 24 pixels";
  // 200 mm on 480 pixels in steps of 10 leaves 24 pixels for each label, enough for "200".
  EXPECT_EQ(ruler.currentStep().labelStep, 10);
  EXPECT_EQ(ruler.currentStep().minorDivisions, 2);
  const QStringList labels = ruler.labels();
  // 0 to 190 makes twenty labels; the end of the range gets none, and only the first carries the
  // unit.
  ASSERT_EQ(labels.size(), 20);
  EXPECT_EQ(labels.front(), "0 mm");
  EXPECT_EQ(labels.back(), "190");

  // The labels count from the start of the view and not from round tens: 37.4 shows as 37, and the
  // next is ten further.
  ruler.setLimits(37.4f, 137.4f);
  EXPECT_EQ(ruler.labels().mid(0, 2), (QStringList{"37 mm", "47"}));
  ruler.setLimits(0, 12);
  ruler.setUnitSelector(1.0f);
  EXPECT_EQ(ruler.labels().front(), "0 in");
  ruler.setUnitSelector(5.0f);  // other values keep the unit text
  EXPECT_EQ(ruler.unitText(), "in");
  const QImage image = ruler.grab().toImage();
  int yellow = 0;
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y) yellow += image.pixelColor(x, y) == QColor(236, 236, 0);
  EXPECT_GT(yellow, image.width() * image.height() / 2) << "the ruler is painted in its yellow";
}

TEST(Ruler, ClickOpensTheLimitsDialogAndRefusesAnEmptyRange) {
  CRuler ruler;
  ruler.resize(480, 24);
  ruler.setLimits(0, 200);
  int followed = 0;
  QObject::connect(&ruler, &CRuler::limitsChanged, [&] { ++followed; });
  showActive(&ruler);
  {
    MessageBoxAnswerer boxes({QMessageBox::Ok});
    // Equal limits are the edge of the rule: the maximum must be greater, not just as great. The
    // answerer acts once only, so a dialog that came up again after the refusal would be left
    // waiting.
    DialogAnswerer<CLimitsDlg> limits([](CLimitsDlg* dlg) {
      dlg->minEdit()->setText("50");
      dlg->maxEdit()->setText("50");
      dlg->accept();
    });
    QTest::mouseClick(&ruler, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    ASSERT_TRUE(limits.answered());
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.texts()[0], "Invalid ruler settings.  The maximum must be greater than the minimum.");
    EXPECT_EQ(boxes.titles()[0], "Invalid Settings");
  }
  EXPECT_FLOAT_EQ(ruler.maximum(), 200);
  // A refused range must not be announced, or a listener would follow limits the ruler never took.
  EXPECT_EQ(followed, 0);
  // A new answerer is needed for the second dialog, as the first has done its one answer.
  DialogAnswerer<CLimitsDlg> limits([](CLimitsDlg* dlg) {
    dlg->minEdit()->setText("20");
    dlg->maxEdit()->setText("120");
    dlg->accept();
  });
  QTest::mouseClick(&ruler, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
  EXPECT_FLOAT_EQ(ruler.minimum(), 20);
  EXPECT_FLOAT_EQ(ruler.maximum(), 120);
  EXPECT_EQ(followed, 1);
}

}  // namespace
