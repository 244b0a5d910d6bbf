/*
 * Makes one pair of undo and redo actions reachable from text fields and from buttons. An event
 * filter decides, key by key, whether a line edit keeps the shortcut or the action gets it. The
 * buttons copy their action's state whenever it changes and trigger it when clicked, so the
 * history behind the actions stays the single source of truth.
 */
#include "editors/UndoControls.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include "editors/EditorIcons.h"

namespace zelvane {
namespace {

// Compares the key with its modifiers against every shortcut of the action; a null action matches
// nothing.
bool isKeyOf(const QAction* action, const QKeyEvent* key) {
  return action && action->shortcuts().contains(QKeySequence(key->keyCombination()));
}

QToolButton* followingButton(QAction* action, const char* name, const QString& text, EditorIcon picture,
                             QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(text);
  button->setAccessibleName(text);
  button->setIcon(editorIcon(picture));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setAutoRaise(false);
  const auto follow = [button, action] {
    button->setEnabled(action->isEnabled());
    button->setToolTip(action->toolTip());
    button->setAccessibleDescription(action->toolTip());
  };
  // changed() reports later changes only, so the starting state has to be copied by hand.
  follow();
  QObject::connect(action, &QAction::changed, button, follow);
  QObject::connect(button, &QToolButton::clicked, action, &QAction::trigger);
  return button;
}

}  // namespace

FieldUndoKeys::FieldUndoKeys(QAction* undo, QAction* redo, QObject* parent)
    : QObject(parent), m_undo(undo), m_redo(redo) {}

void FieldUndoKeys::install(QWidget* root, QAction* undo, QAction* redo) {
  // Owned by root, so the filter lives as long as the widget whose fields it watches.
  auto* keys = new FieldUndoKeys(undo, redo, root);
  for (QLineEdit* field : root->findChildren<QLineEdit*>()) field->installEventFilter(keys);
}

bool FieldUndoKeys::eventFilter(QObject* watched, QEvent* event) {
  // A text field claims the undo and redo keys before any shortcut sees
  // them, whether or not it has anything to undo.
  if (event->type() != QEvent::ShortcutOverride) return false;
  auto* field = qobject_cast<QLineEdit*>(watched);
  if (!field || field->isReadOnly()) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  const bool passUndo = isKeyOf(m_undo, key) && !field->isUndoAvailable();
  const bool passRedo = isKeyOf(m_redo, key) && !field->isRedoAvailable();
  if (!passUndo && !passRedo) return false;
  // Not claimed: the key goes on to the page's shortcut.
  event->ignore();
  // True keeps the event from the field, which would otherwise accept it and claim the key. Left
  // ignored, it lets Qt go on to the shortcut.
  return true;
}

UndoRedoButtons::UndoRedoButtons(QAction* undo, QAction* redo, QWidget* parent) : QWidget(parent) {
  setObjectName("UndoRedoButtons");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  m_undoButton = followingButton(undo, "IDC_UNDO", "Undo", EditorIcon::Undo, this);
  m_redoButton = followingButton(redo, "IDC_REDO", "Redo", EditorIcon::Redo, this);
  row->addWidget(m_undoButton);
  row->addWidget(m_redoButton);
  // The keys work on the buttons too (while they are offered).
  for (QAction* action : {undo, redo}) addAction(action);
}

}  // namespace zelvane
