/*
 * Lets tests drive real frames and modal boxes unattended. The answerer polls from a timer, which
 * keeps firing inside a modal box's own event loop, so it must be created before the call that
 * opens the box. The fixture moves the working directory and settings into a temporary folder. Its
 * frames borrow the store by raw pointer and must be destroyed before it.
 */
#include "ShellTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

MessageBoxAnswerer::MessageBoxAnswerer(QList<QMessageBox::StandardButton> answers)
    : m_answers(std::move(answers)), m_timer(new QTimer) {
  m_timer->setInterval(5);
  QObject::connect(m_timer, &QTimer::timeout, [this] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    m_texts << box->text();
    m_titles << box->windowTitle();
    const QMessageBox::StandardButton answer =
        m_answers.isEmpty() ? QMessageBox::NoButton : m_answers.takeFirst();
    QAbstractButton* button = answer != QMessageBox::NoButton ? box->button(answer) : box->escapeButton();
    // A box without the wanted button gets its first one, so it still closes.
    if (!button) button = box->buttons().value(0);
    button->click();
  });
  m_timer->start();
}

MessageBoxAnswerer::~MessageBoxAnswerer() { delete m_timer; }

void showActive(QWidget* window) {
  window->show();
  window->activateWindow();
  QApplication::setActiveWindow(window);
  (void)QTest::qWaitForWindowActive(window);
}

// Leaves the temporary folder before the members are destroyed and the folder is deleted.
FrameFixture::~FrameFixture() { QDir::setCurrent(previousDir); }

FrameFixture::FrameFixture() : previousDir(QDir::currentPath()) {
  store = std::make_unique<QSettings>(dir.filePath("zelvane.ini"), QSettings::IniFormat);
  QDir::setCurrent(dir.path());
}

std::unique_ptr<zelvane::CMainFrame> FrameFixture::makeFrame(zelvane::FrameOptions options) {
  return std::make_unique<zelvane::CMainFrame>(store.get(), options);
}
