#pragma once
#include <QString>
#include <functional>

namespace zelvane {

class CMainFrame;

// Waits until the demo is on line with the unit's project read, saves a
// picture of the screen (or of the main window where there is no screen to
// grab), prints its path and closes the program. Gives up after timeoutMs
// and still saves what is shown, with a non-zero exit code.
// `what`: "main" (the main window on line with the project), "comport" (the
// COM Port dialog over it) or "transfer" (the Transfer Status window during
// the automatic get); "programs" and "pattern" show the program editors
// (shell/EditorScreenshots.h); "monitor" the Monitor window with the fault
// and warnings the demo unit was given, "faultlog" the Fault Log over it,
// "diagnostics" and "comm" the two service windows over it;
// "reports" the Reports dialog with a program list typed and "preview" the
// print preview of the Project Information report; "setup" and "moresetup"
// the two setup pages of the sample project opened beside the unit's,
// "sendask" the question before a send of fewer programs than the unit holds,
// and "unitcopy" the Programs page after program 2 was edited on the PC and
// then switched to at the unit (`unitCommand` passes a control line to the
// demo's unit).
void takeDemoScreenshotWhenReady(CMainFrame* frame, const QString& path, const QString& what = "main",
                                 int timeoutMs = 90000,
                                 std::function<void(const QString&)> unitCommand = {});

// True once the unit is on line, a project read from it is open and no
// transfer runs.
bool demoReady(CMainFrame& frame);

}  // namespace zelvane
