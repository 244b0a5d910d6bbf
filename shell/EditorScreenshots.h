#pragma once
#include <QPixmap>
#include <QString>

namespace zelvane {

class CMainFrame;

// Pictures of the program editors for the demo screenshots, taken once the
// demo is on line with the unit's project: "programs" (the Programs page with
// a program selected) and "pattern" (the Pattern page of program 1 with each
// gun showing another bead type and a selected bead, the four guns one under
// the other), "sheet" (the program sheet after a bead was dragged, its
// Undo button offering the move) and "unitcopy" (the Programs page saying
// that the unit runs another version of a program). A null pixmap for any
// other name.
QPixmap editorScreenshot(CMainFrame* frame, const QString& what);

// The edit of program 2 that the "unitcopy" picture starts from (Stitch and
// 40 % glue savings on gun 1, one bead fewer). False without that program.
bool editProgramForUnitCopyShot(CMainFrame& frame);

}  // namespace zelvane
