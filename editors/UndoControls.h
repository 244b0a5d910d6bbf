#pragma once
#include <QObject>
#include <QWidget>

class QAction;
class QToolButton;

namespace zelvane {

// Lets the undo and redo keys through a text field that has nothing of its
// own to take back, so they reach the bead edits from anywhere on the page.
// A field keeps the keys only while it holds text edits to undo (or redo).
class FieldUndoKeys : public QObject {
  Q_OBJECT
 public:
  // Watches every text field under `root` as it is now.
  static void install(QWidget* root, QAction* undo, QAction* redo);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  FieldUndoKeys(QAction* undo, QAction* redo, QObject* parent);
  QAction* m_undo;
  QAction* m_redo;
};

// The Undo and Redo buttons of a dialog, each following its action: enabled
// as the history allows, the step it takes back or does again in its
// tooltip, a click triggers it.
class UndoRedoButtons : public QWidget {
  Q_OBJECT
 public:
  UndoRedoButtons(QAction* undo, QAction* redo, QWidget* parent = nullptr);
  QToolButton* undoButton() const { return m_undoButton; }
  QToolButton* redoButton() const { return m_redoButton; }

 private:
  QToolButton* m_undoButton;
  QToolButton* m_redoButton;
};

}  // namespace zelvane
