/*
 * Compares paths in two stages: first the cleaned absolute text, which needs no file on disk, then
 * the canonical paths, which resolve links but exist only for files that do.
 */
#include "shell/ProjectPaths.h"

#include <QDir>
#include <QFileInfo>

namespace zelvane {

bool sameProjectFile(const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty()) return false;
#ifdef Q_OS_WIN
  // Here "A.prj" and "a.prj" count as one file.
  constexpr Qt::CaseSensitivity kCase = Qt::CaseInsensitive;
#else
  constexpr Qt::CaseSensitivity kCase = Qt::CaseSensitive;
#endif
  const QFileInfo fa(a), fb(b);
  if (QDir::cleanPath(fa.absoluteFilePath()).compare(QDir::cleanPath(fb.absoluteFilePath()), kCase) == 0)
    return true;
  const QString ca = fa.canonicalFilePath();  // empty for a missing file
  return !ca.isEmpty() && ca.compare(fb.canonicalFilePath(), kCase) == 0;
}

}  // namespace zelvane
