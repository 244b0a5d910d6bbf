#pragma once
#include <QString>

#include "shell/ProjectPage.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;

namespace zelvane {

class SetupLink;

// The "More Setup" page: unit options and remote inputs/outputs (kept in the
// control block) and low line speed handling (kept in the document).
class CInfo2Page : public ProjectPage {
  Q_OBJECT
 public:
  CInfo2Page(CMorletDoc& doc, SetupLink& link, QWidget* parent = nullptr);

  void onSetActive() override;
  bool onKillActive() override { return store(); }
  bool commitsOnSave() const override { return true; }

 private:
  void showUnitLabels();
  void showReenablePicture();
  bool store();
  bool english() const;

  SetupLink& m_link;
  QCheckBox* m_latch;
  QCheckBox* m_remoteRecall;
  QCheckBox* m_purgeHammer;
  QButtonGroup* m_remoteInputs;
  QButtonGroup* m_remoteOutputs;
  QButtonGroup* m_reenable;
  QLineEdit* m_alarmSpeed;
  QLineEdit* m_disableSpeed;
  QLabel* m_alarmUnit;
  QLabel* m_disableUnit;
  QLabel* m_reenablePicture;
  // The speeds' texts as the page last showed them: a speed left as shown
  // keeps the document's exact value (the way back from ft/min, or from a
  // whole number shown for 0.1 m/min, would change it).
  QString m_shownAlarm;
  QString m_shownDisable;
};

}  // namespace zelvane
