/*
 * Collects the report choices and hands them on in one of three ways: Generate closes the dialog
 * for the caller to print, Preview paints while the dialog stays open, and Save as PDF writes a
 * file and closes with its own result code. All three go through takeChoices first, which
 * refreshes the program list that request() then copies. The document and printer are held by
 * reference and must outlive the dialog.
 */
#include "reports/CReportsDlg.h"

#include <QButtonGroup>
#include <QDate>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "model/MorletDoc.h"
#include "reports/ProgramList.h"
#include "reports/ReportPainter.h"
#include "reports/ReportPdf.h"

namespace zelvane {
namespace {

// The index of a text becomes its button id, which chooseType casts to ReportType, so this order
// must match that enum.
const char* const kTypeTexts[] = {
    "Project Summary List - list of programs contained in the project",
    "Project Information Report - report of data pertaining to entire project",
    "Program Information Report - report of data pertaining to specified programs",
};

}  // namespace

CReportsDlg::CReportsDlg(const CMorletDoc& doc, const std::string& title, QPrinter& printer, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_title(title), m_printer(printer) {
  setWindowTitle("Reports");
  setObjectName("ReportsDlg");
  auto* layout = new QVBoxLayout(this);

  auto* typeBox = new QGroupBox("Report Type", this);
  auto* typeLayout = new QVBoxLayout(typeBox);
  m_types = new QButtonGroup(this);
  for (int type = 0; type < 3; ++type) {
    auto* button = new QRadioButton(kTypeTexts[type], typeBox);
    button->setObjectName(QString("ReportType%1").arg(type));
    m_types->addButton(button, type);
    typeLayout->addWidget(button);
  }
  // "All" and "Number(s)" belong to the program report, indented under it.
  auto* programsRow = new QHBoxLayout;
  programsRow->setContentsMargins(24, 0, 0, 0);
  m_all = new QRadioButton("All", typeBox);
  m_all->setObjectName("AllPrograms");
  m_numbers = new QRadioButton("Number(s)", typeBox);
  m_numbers->setObjectName("NumberedPrograms");
  m_numbersEdit = new QLineEdit(typeBox);
  m_numbersEdit->setObjectName("ProgramNumbers");
  m_numbersEdit->setAccessibleName("Program numbers");
  m_numbersEdit->setPlaceholderText("e.g. 1-3,5");
  // A separate group is needed because these buttons share a parent with the report types. Without
  // it, choosing "All" would clear the selected type.
  auto* programGroup = new QButtonGroup(this);
  programGroup->addButton(m_all);
  programGroup->addButton(m_numbers);
  programsRow->addWidget(m_all);
  programsRow->addWidget(m_numbers);
  programsRow->addWidget(m_numbersEdit, 1);
  typeLayout->addLayout(programsRow);
  layout->addWidget(typeBox);

  auto* buttons = new QDialogButtonBox(this);
  m_generate = buttons->addButton("Generate", QDialogButtonBox::AcceptRole);
  m_generate->setObjectName("Generate");
  m_generate->setDefault(true);
  m_savePdf = buttons->addButton("Save as PDF...", QDialogButtonBox::ActionRole);
  m_savePdf->setObjectName("SaveAsPdf");
  m_preview = buttons->addButton("Preview...", QDialogButtonBox::ActionRole);
  m_preview->setObjectName("Preview");
  QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
  cancel->setObjectName("Cancel");
  layout->addWidget(buttons);

  // idClicked fires on user clicks, not on setChecked, so code that checks a type button must also
  // call chooseType.
  connect(m_types, &QButtonGroup::idClicked, this, &CReportsDlg::chooseType);
  connect(m_all, &QRadioButton::clicked, this, &CReportsDlg::chooseAllOrNumbers);
  connect(m_numbers, &QRadioButton::clicked, this, &CReportsDlg::chooseAllOrNumbers);
  connect(m_generate, &QPushButton::clicked, this, &CReportsDlg::onGenerate);
  connect(m_preview, &QPushButton::clicked, this, &CReportsDlg::onPreview);
  connect(m_savePdf, &QPushButton::clicked, this, &CReportsDlg::onSavePdf);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // The suggested name keeps only what precedes the first dot of the title: "Line4.v2.x" becomes
  // "Line4.pdf".
  askPdfPath = [this] {
    const QString suggested = QString::fromStdString(m_title).section('.', 0, 0) + ".pdf";
    return QFileDialog::getSaveFileName(this, "Save as PDF", suggested, "PDF files (*.pdf)");
  };

  m_types->button(0)->setChecked(true);
  // Called by hand to bring the enabled states in line with the button just checked.
  chooseType(0);
}

// Gives null for an id other than 0 to 2.
QRadioButton* CReportsDlg::typeButton(int type) const {
  return qobject_cast<QRadioButton*>(m_types->button(type));
}

void CReportsDlg::chooseType(int type) {
  m_type = static_cast<ReportType>(type);
  const bool programs = m_type == ReportType::kProgram;
  m_all->setEnabled(programs);
  m_numbers->setEnabled(programs);
  // Picking the program report starts from "All" again, even if "Number(s)" was chosen before, so
  // the edit field is disabled to match. Its text is kept.
  if (programs) m_all->setChecked(true);
  m_numbersEdit->setEnabled(false);
}

void CReportsDlg::chooseAllOrNumbers() { m_numbersEdit->setEnabled(m_numbers->isChecked()); }

// The list is cleared first, so the other report types carry no programs and a rejected entry
// leaves none behind from an earlier attempt.
bool CReportsDlg::takeChoices() {
  m_programs.clear();
  if (m_type != ReportType::kProgram) return true;
  ReportProgramsChoice choice =
      ChooseReportPrograms(m_doc, m_all->isChecked(), m_numbersEdit->text().toStdString());
  if (!choice.ok) {
    QMessageBox::critical(this, "Error", QString::fromStdString(choice.message));
    return false;
  }
  m_programs = std::move(choice.positions);
  return true;
}

// Uses the programs stored by the last takeChoices, not the current text of the edit field, so
// call that first. The date is read anew on each call.
ReportRequest CReportsDlg::request() const {
  ReportRequest r;
  r.type = m_type;
  r.projectTitle = m_title;
  r.programs = m_programs;
  const QDate today = QDate::currentDate();
  r.date = {today.year(), today.month(), today.day()};
  return r;
}

void CReportsDlg::onGenerate() {
  // A rejected program list leaves the dialog open for correction.
  if (takeChoices()) accept();
}

void CReportsDlg::onPreview() {
  if (!takeChoices()) return;
  QPrintPreviewDialog preview(&m_printer, this);
  preview.setWindowTitle(QString("Print Preview - %1").arg(ReportName(m_type)));
  // Big enough to read a page without zooming first.
  if (QScreen* screen = this->screen()) {
    // On a 1920 x 1080 available area this gives 1280 x 972.
    const QRect area = screen->availableGeometry();
    preview.resize(area.width() * 2 / 3, area.height() * 9 / 10);
  }
  // Captured by reference below, which works because exec() blocks until the preview closes,
  // keeping this local alive while painting can be requested.
  const ReportRequest r = request();
  // The signal can come repeatedly, for instance after a change of paper or orientation, so each
  // request lays the report out again for the printer's current geometry.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this, &r](QPrinter* printer) {
    PaintReportPages(*printer, LayoutReport(m_doc, r, GeometryOf(*printer)));
  });
  preview.exec();
}

void CReportsDlg::onSavePdf() {
  if (!takeChoices()) return;
  QString path = askPdfPath ? askPdfPath() : QString();
  // An empty path means the file dialog was cancelled; the Reports dialog stays open with its
  // choices.
  if (path.isEmpty()) return;
  // "report" becomes "report.pdf", while "REPORT.PDF" is left as it is.
  if (!path.endsWith(".pdf", Qt::CaseInsensitive)) path += ".pdf";
  QString error;
  if (!WriteReportPdf(m_doc, request(), path, &error)) {
    QMessageBox::warning(this, "Save as PDF", error);
    return;
  }
  // Reached only after a successful write. The code differs from QDialog's Accepted, so the caller
  // can tell that printing is not wanted.
  done(kSavedPdf);
}

}  // namespace zelvane
