#pragma once
#include <QList>

#include "editors/ProjectPage.h"
#include "editors/editing/BeadUndo.h"

class CProgram;
class CChannel;
class QAbstractButton;
class QAction;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTabBar;
class QToolButton;

namespace zelvane {

class CBeadEditor;
class CNumEdit;
class CRuler;
class ProgramLink;

// The "Pattern" page of the program sheet: per gun the bead type and its
// parameters, the trigger that starts the pattern, and the beads, drawn in
// the bead editor or typed as origin and length. The scalar values are the
// page's own copies until the gun or the page is left; beads and bead type
// go to the channel at once, each change one step of undo.
class CChannelPage : public ProjectPage {
  Q_OBJECT
 public:
  // Radio order of the bead types (the channel codes differ for Dot and Modulate).
  enum BeadRadio { kSolidRadio = 0, kStitchRadio = 1, kModulateRadio = 2, kDotRadio = 3, kRandomRadio = 4 };
  static int codeForRadio(int radio);
  static int radioForCode(int code);

  CChannelPage(CMorletDoc& doc, CProgram& program, ProgramLink* link, QWidget* parent = nullptr);

  void onSetActive() override;
  bool onKillActive() override;

  int gun() const { return m_gun; }
  // Chooses a gun as a click on its tab does (refused when the page's values
  // do not validate); true when the gun is now shown.
  bool selectGun(int gun);
  CBeadEditor* beadEditor() const { return m_editor; }
  // Selects a bead as a click on it does: the origin/length line follows.
  void selectBead(int index);
  CRuler* ruler() const { return m_ruler; }
  BeadUndoStack& undoStack() { return m_undo; }
  // The program was replaced or taken out: the page lets go of it and its
  // history, and stores nothing from then on.
  void releaseProgram();
  bool undo();
  bool redo();
  // Undo and redo of the bead edits, for the sheet's own buttons.
  QAction* undoAction() const { return m_undoAction; }
  QAction* redoAction() const { return m_redoAction; }

 private:
  // Building (ChannelPageLayout.cpp).
  void buildControls();
  // Loading, storing, checking (CChannelPage.cpp).
  CChannel* channel() const;
  void loadChannel();
  void saveChannel();
  bool readControls();
  void writeControls();
  void onBeadType();
  void applyEnabling();
  void gunTabChanged(int index);
  void markChanged();
  // The bead row and the origin/length line (ChannelPageBeads.cpp).
  void showBeadFields(int index);
  void showBeadCount();
  void clearBeadFields();
  void addOrUpdate();
  void showAll();
  void zoomIn();
  void zoomOut();
  void panAction(int action);
  void deleteBeads();
  void copyBeads();
  void pasteBeads();
  void newBead();
  void numEditEnter(int code);
  void rulerLimitsChanged();
  void showView(int scrollPosition);
  void afterUndoStep(int channel);
  void recordEdit(const char* label, const ChannelSnapshot& before);
  void refreshUndoActions();

  CProgram* m_program;  // null once released
  ProgramLink* m_link;
  BeadUndoStack m_undo;
  int m_gun = 0;
  bool m_switching = false;

  // The page's copies of the gun's scalar values, in display units.
  int m_glueSavings = 0;
  float m_interval = 0;
  int m_beadType = 0;  // radio index
  int m_trigger = 0;   // 0 trigger 1, 1 trigger 2
  float m_endMargin = 0;
  float m_beginMargin = 0;
  float m_activateSpeed = 0;
  float m_onTime = 0;
  // The same values as the gun gave them when the page loaded it. A value
  // the technician left as shown goes back to the gun unconverted: the way
  // back from display units would change a stored value that is no whole
  // display unit (255 qmm shows as 63 mm and 63 mm stores as 252).
  struct ShownValues {
    int glueSavings = 0;
    float interval = 0;
    int beadType = 0;
    int trigger = 0;
    float endMargin = 0;
    float beginMargin = 0;
    float activateSpeed = 0;
    float onTime = 0;
  } m_shown;

  QTabBar* m_gunTabs = nullptr;
  QButtonGroup* m_beadTypes = nullptr;
  QButtonGroup* m_triggers = nullptr;
  QLineEdit* m_glueEdit = nullptr;
  CNumEdit* m_intervalEdit = nullptr;
  CNumEdit* m_speedEdit = nullptr;
  CNumEdit* m_onTimeEdit = nullptr;
  CNumEdit* m_beginEdit = nullptr;
  CNumEdit* m_endEdit = nullptr;
  CNumEdit* m_originEdit = nullptr;
  CNumEdit* m_lengthEdit = nullptr;
  QLabel* m_intervalUnit = nullptr;
  QLabel* m_speedUnit = nullptr;
  QLabel* m_beginUnit = nullptr;
  QLabel* m_endUnit = nullptr;
  QLabel* m_beadNumber = nullptr;
  QLabel* m_beadOf = nullptr;
  QLabel* m_beadCount = nullptr;
  QPushButton* m_addButton = nullptr;
  QList<QToolButton*> m_beadRow;  // zoom in, zoom out, show all, delete, copy, paste, new
  CRuler* m_ruler = nullptr;
  CBeadEditor* m_editor = nullptr;
  QScrollBar* m_scroll = nullptr;
  QAction* m_undoAction = nullptr;
  QAction* m_redoAction = nullptr;
};

}  // namespace zelvane
