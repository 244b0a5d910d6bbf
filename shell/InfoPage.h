#pragma once
#include <QString>
#include <string>

#include "shell/ProjectPage.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace zelvane {

class SetupLink;

// The "Setup" page: units, auto start, trigger polarities and the project's
// three texts (production line, author, notes).
class CInfoPage : public ProjectPage {
  Q_OBJECT
 public:
  CInfoPage(CMorletDoc& doc, SetupLink& link, QWidget* parent = nullptr);

  void onSetActive() override;
  bool onKillActive() override;
  bool commitsOnSave() const override { return true; }

 private:
  void show();
  bool store();
  // Whether Auto Start shows the unit's setting rather than the project's.
  bool autoStartFollowsUnit();
  void showAutoStartNote();
  void setUnitAutoStart(bool automatic);
  void autoStartClicked(int choice);
  void unitsClicked(int choice);
  void textEdited();

  SetupLink& m_link;
  QButtonGroup* m_units;
  QButtonGroup* m_autoStart;
  QLabel* m_autoStartNote;  // where the shown Auto Start comes from
  QButtonGroup* m_trig1;
  QButtonGroup* m_trig2;
  QLineEdit* m_productionLine;
  QLineEdit* m_author;
  QPlainTextEdit* m_notes;
  // The notes as last loaded, and as the editor showed them then.
  std::string m_shownNotes;
  QString m_shownNotesText;
  bool m_loading = false;
};

}  // namespace zelvane
