#pragma once
#include <QDialog>

#include "model/ProgramStore.h"

class CMorletDoc;
class QTabWidget;

namespace zelvane {

class CChannelPage;
class ProgramLink;

// The modal program sheet: Pattern, Runup and Options for one program,
// titled with its description, with only an OK button. While it is open no
// get or program read starts, and it does not open while one runs, so the
// program being edited is not replaced under the user. Should the program
// still be replaced or taken out (the project tells its watchers), the sheet
// closes at once without storing anything and says why. A page is left (and
// OK closes the sheet) only when its values validate.
class CProgramSheet : public QDialog, private ProgramWatcher {
  Q_OBJECT
 public:
  CProgramSheet(CMorletDoc& doc, CProgram& program, ProgramLink* link = nullptr, QWidget* parent = nullptr);
  ~CProgramSheet() override;
  QTabWidget* tabs() const { return m_tabs; }
  CChannelPage* patternPage() const { return m_pattern; }
  static bool isOpen();
  // Opens the sheet modally for the program.
  static void open(CMorletDoc& doc, CProgram& program, ProgramLink* link, QWidget* parent);
  void accept() override;
  // The program was replaced or taken out while the sheet was open: the
  // sheet closed without storing; the text says what happened.
  bool programGone() const { return !m_goneText.isEmpty(); }
  const QString& goneText() const { return m_goneText; }

 private:
  void pageChanged(int index);
  void programReplaced(const CProgram& program) override;
  void programRemoved(const CProgram& program) override;
  void letGo(const CProgram& program, const QString& text);

  CMorletDoc* m_doc;  // null once the sheet no longer watches its programs
  const CProgram* m_program;
  QString m_goneText;
  QTabWidget* m_tabs;
  CChannelPage* m_pattern;
  int m_current = 0;
  bool m_reverting = false;
};

}  // namespace zelvane
