#pragma once
#include <QMessageBox>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

#include "shell/MainFrame.h"

void PrintTo(const QString& s, std::ostream* os);

// Shows a window and waits until it is the active one, so focus can be checked.
void showActive(class QWidget* window);

// Answers the modal boxes that open from now on, in order, with the buttons
// given, and keeps their texts. A box nobody expected is answered with its
// escape button and recorded too, so a test fails instead of hanging.
class MessageBoxAnswerer {
 public:
  explicit MessageBoxAnswerer(QList<QMessageBox::StandardButton> answers = {});
  ~MessageBoxAnswerer();
  const QStringList& texts() const { return m_texts; }
  const QStringList& titles() const { return m_titles; }

 private:
  QList<QMessageBox::StandardButton> m_answers;
  QStringList m_texts;
  QStringList m_titles;
  class QTimer* m_timer;
};

// A settings store of its own (an INI file in a temporary folder) and a
// working directory of its own for every frame a test makes.
struct FrameFixture {
  QTemporaryDir dir;
  QString previousDir;
  std::unique_ptr<QSettings> store;
  FrameFixture();
  ~FrameFixture();
  std::unique_ptr<zelvane::CMainFrame> makeFrame(zelvane::FrameOptions options = {});
  QString path(const QString& name) const { return dir.filePath(name); }
};
