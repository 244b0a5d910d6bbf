#pragma once
#include <QString>
#include <QStringList>
#include <string>

class QButtonGroup;
class QGroupBox;
class QWidget;

namespace zelvane {

// A group box of radio buttons numbered 0.. in a button group; each button
// gets the object name given with it.
QGroupBox* radioGroup(QWidget* parent, const QString& title, const QStringList& labels,
                      const QStringList& objectNames, QButtonGroup** group);
void checkRadio(QButtonGroup* group, int id);

// Document texts are Windows-1252 bytes; the widgets show Unicode.
QString fromDocText(const std::string& bytes);
std::string toDocText(const QString& text);

}  // namespace zelvane
