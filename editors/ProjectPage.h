#pragma once
#include <QWidget>

class CMorletDoc;

namespace zelvane {

// A page of the project or program sheet. Pages read the document when they
// are shown and write their controls back when they are left; a page whose
// values do not validate keeps the focus and is not left.
class ProjectPage : public QWidget {
  Q_OBJECT
 public:
  ProjectPage(const QString& title, CMorletDoc& doc, QWidget* parent = nullptr)
      : QWidget(parent), m_doc(doc) {
    setWindowTitle(title);
  }
  CMorletDoc& document() { return m_doc; }

  virtual void onSetActive() {}
  // Validates and stores; false keeps the page (its message has been shown).
  virtual bool onKillActive() { return true; }
  // Whether saving the project first commits this page when it is active.
  virtual bool commitsOnSave() const { return false; }

 private:
  CMorletDoc& m_doc;
};

}  // namespace zelvane
