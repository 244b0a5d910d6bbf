#pragma once
#include <QString>

namespace zelvane {

// Whether two paths name one project file: the same absolute path in any
// spelling ("./", ".."), or, for files that exist, one file reached through
// another name (a link). An empty path names nothing, and two missing files
// are never taken for each other just because neither has a canonical path.
bool sameProjectFile(const QString& a, const QString& b);

}  // namespace zelvane
