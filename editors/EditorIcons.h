#pragma once
#include <QIcon>

namespace zelvane {

// The small pictures of the Pattern page's bead row and of the Programs list,
// drawn in code so the editors carry no resource files of their own.
enum class EditorIcon { ZoomIn, ZoomOut, ShowAll, Delete, Copy, Paste, NewBead, Origin, Length, Running, Program,
                        Undo, Redo };
QIcon editorIcon(EditorIcon which);

}  // namespace zelvane
