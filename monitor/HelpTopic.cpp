/*
 * Builds a help page's path from the program folder and the topic number, and hands it to the
 * desktop only if that file exists.
 */
#include "monitor/HelpTopic.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace zelvane {

QString HelpTopicPath(unsigned long topic) {
  return QCoreApplication::applicationDirPath() + QString("/help/topic-%1.html").arg(topic);
}

bool OpenHelpTopic(unsigned long topic) {
  const QString path = HelpTopicPath(topic);
  if (!QFileInfo(path).isFile()) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace zelvane
