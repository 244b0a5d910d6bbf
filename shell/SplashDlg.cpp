/*
 * Lays out the start-up window and plays its animation. The constructor only builds the widgets
 * and ties the animation to the picture label; showCentered sizes, places and shows the window and
 * then starts the animation. A click just hides the window, so the object lives on with its owner.
 */
#include "shell/SplashDlg.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "shell/PictureAnimation.h"

namespace zelvane {

CSplashDlg::CSplashDlg(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("SplashWindow");
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  auto* name = new QLabel("Zelvane", this);
  name->setFont(QFont("Times New Roman", 30, QFont::Bold));
  name->setAlignment(Qt::AlignCenter);
  auto* notice = new QLabel("Glue pattern control set-up and operation.\nCopyright \u00a9 Ostrand Applications. All rights reserved.", this);
  notice->setFont(QFont("Times New Roman", 11));
  notice->setAlignment(Qt::AlignCenter);
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  auto* picture = new QLabel(this);
  picture->setObjectName("SplashPicture");
  picture->setAlignment(Qt::AlignCenter);
  picture->setMinimumSize(64, 64);
  layout->addWidget(name);
  layout->addWidget(notice);
  layout->addWidget(line);
  layout->addWidget(picture);
  m_animation = new PictureAnimation(picture, PictureAnimation::Mode::Once, this);
}

void CSplashDlg::showCentered() {
  // The size has to be settled before the move, which is worked out from it: on a 1920x1080 screen
  // at the origin a 300x200 window goes to (959,539) - (149,99) = (810,440).
  adjustSize();
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());
  show();
  m_animation->start();
}

void CSplashDlg::mousePressEvent(QMouseEvent*) { hide(); }

}  // namespace zelvane
