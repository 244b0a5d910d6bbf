#pragma once
#include <QMdiSubWindow>
#include <QTabWidget>
#include <functional>
#include <memory>

#include "model/MorletDoc.h"

namespace zelvane {

class ProjectPage;
class SetupLink;

// Indexes of the project sheet's pages, in tab order.
enum ProjectSheetPage { kEncoderPage = 0, kGunPage = 1, kSetupPage = 2, kMoreSetupPage = 3, kProgramsPage = 4 };

// The project sheet: Encoder, Gun, Setup, More Setup and Programs. It lets a
// page go only when the page's values validate.
class CProjectSheet : public QTabWidget {
  Q_OBJECT
 public:
  CProjectSheet(CMorletDoc& doc, SetupLink& link, int startPage, QWidget* parent = nullptr);
  ProjectPage* page(int index) const;
  ProjectPage* activePage() const;
  // Lets the active Gun, Setup or More Setup page validate and store before a
  // save or a send; false when its values do not validate.
  bool commitActivePage();

 private:
  void pageChanged(int index);
  int m_current = -1;
  bool m_reverting = false;
};

// The project view: holds the sheet and fits itself to it.
class CMorletView : public QWidget {
  Q_OBJECT
 public:
  CMorletView(CMorletDoc& doc, SetupLink& link, QWidget* parent = nullptr);
  CProjectSheet* sheet() const { return m_sheet; }

 private:
  CProjectSheet* m_sheet;
};

// The project window: fixed size, caption with the project's title, no
// maximise box; owns the document.
class CChildFrame : public QMdiSubWindow {
  Q_OBJECT
 public:
  CChildFrame(std::unique_ptr<CMorletDoc> doc, SetupLink& link, QWidget* parent = nullptr);
  ~CChildFrame() override;
  CMorletDoc& document() { return *m_doc; }
  const CMorletDoc& document() const { return *m_doc; }
  CMorletView* view() const { return m_view; }
  CProjectSheet* sheet() const { return m_view->sheet(); }
  void refreshTitle();
  // Asked before the window closes by its close box; true lets it close.
  std::function<bool(CChildFrame*)> queryClose;
  // Called when the window is gone (the sheet clears the send-pending marks).
  std::function<void()> onDestroyed;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::unique_ptr<CMorletDoc> m_doc;
  CMorletView* m_view;
  bool m_closing = false;
};

}  // namespace zelvane
