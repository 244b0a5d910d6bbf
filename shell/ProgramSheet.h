#pragma once
#include <QDialog>

class CMorletDoc;
class CProgram;
class QTabWidget;

namespace zelvane {

// The modal program sheet: Pattern, Runup and Options for one program,
// titled with its description, with only an OK button. While it is open the
// automatic get on connection waits, so the program being edited is not
// replaced under the user.
class CProgramSheet : public QDialog {
  Q_OBJECT
 public:
  CProgramSheet(CMorletDoc& doc, CProgram& program, QWidget* parent = nullptr);
  ~CProgramSheet() override;
  QTabWidget* tabs() const { return m_tabs; }
  static bool isOpen();
  // Opens the sheet modally for the program.
  static void open(CMorletDoc& doc, CProgram& program, QWidget* parent);

 private:
  QTabWidget* m_tabs;
};

}  // namespace zelvane
