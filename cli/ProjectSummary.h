#pragma once
#include <iosfwd>

#include "model/MorletDoc.h"

// Writes a readable summary of a project (settings, guns, programs with their bead counts)
// in the given units (0 Metric, 1 English). Texts are written as UTF-8.
void WriteProjectSummary(const CMorletDoc& doc, int nUnits, std::ostream& out);
