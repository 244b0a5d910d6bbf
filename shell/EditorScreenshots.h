#pragma once
#include <QPixmap>
#include <QString>

namespace zelvane {

class CMainFrame;

// Pictures of the program editors for the demo screenshots, taken once the
// demo is on line with the unit's project: "programs" (the Programs page with
// a program selected) and "pattern" (the Pattern page of program 1 with each
// gun showing another bead type and a selected bead, the four guns one under
// the other) and "sheet" (the program sheet after a bead was dragged, its
// Undo button offering the move). A null pixmap for any other name.
QPixmap editorScreenshot(CMainFrame* frame, const QString& what);

}  // namespace zelvane
