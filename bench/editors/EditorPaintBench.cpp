// How long the Pattern page's controls take to paint: the bead editor with
// 24 beads (solid and hatched), the ruler, and one step of a drag from the
// pointer move to the finished repaint. A 60 Hz screen gives 16.7 ms per
// frame; the goal for the drag is a p99 under 4 ms. Runs headless unless a
// display is given.
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPixmap>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "editors/CBeadEditor.h"
#include "editors/CRuler.h"
#include "model/Channel.h"

namespace {

struct Figures {
  double median, p99, max;
};

Figures measure(int runs, const std::function<void()>& once) {
  std::vector<double> ms;
  ms.reserve(static_cast<size_t>(runs));
  for (int i = 0; i < 20; ++i) once();  // caches, fonts, first allocations
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer clock;
    clock.start();
    once();
    ms.push_back(clock.nsecsElapsed() / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 99 / 100)], ms.back()};
}

void print(const char* what, const Figures& f) {
  std::printf("%-44s median %7.3f ms   p99 %7.3f ms   max %7.3f ms\n", what, f.median, f.p99, f.max);
}

// Counts the paints a widget receives, so a repaint is known to be done.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int runs = 1000;

  CChannel channel;
  for (int i = 0; i < CChannel::kMaxBeads; ++i) channel.m_beads.emplace_back(2.0f + i * 8.0f, 5.0f);
  zelvane::CBeadEditor editor;
  editor.resize(644, 34);
  editor.setChannel(&channel, 0);
  editor.setSelected(5);
  QPixmap target(editor.size());
  print("bead editor, 24 solid beads, one frame", measure(runs, [&] { editor.render(&target); }));
  channel.m_wBeadType = CChannel::kStitch;
  print("bead editor, 24 hatched beads, one frame", measure(runs, [&] { editor.render(&target); }));

  zelvane::CRuler ruler;
  ruler.resize(644, 24);
  ruler.setLimits(0, 200);
  QPixmap rulerTarget(ruler.size());
  print("ruler 0..200 mm, one frame", measure(runs, [&] { ruler.render(&rulerTarget); }));

  // A drag step: the pointer moves by a pixel, the bead follows, the control
  // repaints on screen. Measured from the move event to the finished paint.
  channel.m_wBeadType = CChannel::kSolid;
  channel.m_beads = {{10, 20}};
  editor.show();
  (void)QTest::qWaitForWindowExposed(&editor);
  PaintCounter counter;
  editor.installEventFilter(&counter);
  const int y = 17;
  int x = editor.editing().axis().toPixel(20, editor.width());
  QTest::mousePress(&editor, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
  int direction = 1;
  const Figures drag = measure(runs, [&] {
    if (x > 560 || x < 40) direction = -direction;
    x += direction;
    const int before = counter.paints;
    QMouseEvent move(QEvent::MouseMove, QPointF(x, y), editor.mapToGlobal(QPointF(x, y)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&editor, &move);
    // A refused step paints nothing: never wait for it forever.
    for (int spin = 0; counter.paints == before && spin < 10000; ++spin) QApplication::processEvents();
  });
  QTest::mouseRelease(&editor, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
  print("drag step: pointer move to finished repaint", drag);
  std::printf("platform: %s; goal for the drag step: p99 under 4 ms (a 60 Hz frame is 16.7 ms)\n",
              qPrintable(QGuiApplication::platformName()));
  return 0;
}
