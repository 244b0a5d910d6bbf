#pragma once
// The Reports dialog: which report to print and, for the Program Information
// report, which programs. Generate checks the program list and closes; the
// dialog also previews the report and saves it as PDF.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "reports/ReportLayout.h"

class CMorletDoc;
class QButtonGroup;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;

namespace zelvane {

class CReportsDlg : public QDialog {
  Q_OBJECT
 public:
  // The result when "Save as PDF..." wrote the report: nothing more to print.
  static constexpr int kSavedPdf = 2;

  // doc and title are the project to report on; printer carries the page
  // setup the preview shows.
  CReportsDlg(const CMorletDoc& doc, const std::string& title, QPrinter& printer, QWidget* parent = nullptr);

  ReportType reportType() const { return m_type; }     // g_nReportType
  const std::vector<int>& programs() const { return m_programs; }  // g_reportPrograms
  // The request the choices make, dated today.
  ReportRequest request() const;

  // The file "Save as PDF..." writes; a test sets it to skip the file dialog.
  std::function<QString()> askPdfPath;

  QRadioButton* typeButton(int type) const;
  QRadioButton* allButton() const { return m_all; }
  QRadioButton* numbersButton() const { return m_numbers; }
  QLineEdit* numbersEdit() const { return m_numbersEdit; }
  QPushButton* generateButton() const { return m_generate; }
  QPushButton* previewButton() const { return m_preview; }
  QPushButton* savePdfButton() const { return m_savePdf; }

 private:
  void chooseType(int type);
  void chooseAllOrNumbers();
  // Checks the choices; false after showing why they cannot be used.
  bool takeChoices();
  void onGenerate();
  void onPreview();
  void onSavePdf();

  const CMorletDoc& m_doc;
  std::string m_title;
  QPrinter& m_printer;
  ReportType m_type = ReportType::kSummary;
  std::vector<int> m_programs;
  QButtonGroup* m_types;
  QRadioButton* m_all;
  QRadioButton* m_numbers;
  QLineEdit* m_numbersEdit;
  QPushButton* m_generate;
  QPushButton* m_preview;
  QPushButton* m_savePdf;
};

}  // namespace zelvane
