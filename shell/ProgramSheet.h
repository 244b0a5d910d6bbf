#pragma once
#include <QDialog>

class CMorletDoc;
class CProgram;
class QTabWidget;

namespace zelvane {

class CChannelPage;
class ProgramLink;

// The modal program sheet: Pattern, Runup and Options for one program,
// titled with its description, with only an OK button. While it is open the
// automatic get on connection waits, so the program being edited is not
// replaced under the user. A page is left (and OK closes the sheet) only
// when its values validate.
class CProgramSheet : public QDialog {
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

 private:
  void pageChanged(int index);

  QTabWidget* m_tabs;
  CChannelPage* m_pattern;
  int m_current = 0;
  bool m_reverting = false;
};

}  // namespace zelvane
