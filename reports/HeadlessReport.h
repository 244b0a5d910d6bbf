#pragma once
// zelvane --report: a report written as PDF without any window, for the line's
// documentation scripts.
#include <functional>

namespace zelvane {

// Whether the command line asks for a report (then nothing else runs).
bool IsReportCommandLine(int argc, char** argv);

// Runs the report: opens the project as the program opens it, in the units
// of unitsSetting() unless --units says otherwise, and writes the PDF. Returns
// the exit status: 0 written; 1 the project or the program list could not be
// used (the message on stderr, no file written); 2 a usage error.
int RunHeadlessReport(int argc, char** argv, const std::function<int()>& unitsSetting);

}  // namespace zelvane
