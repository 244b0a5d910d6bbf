#pragma once
#include <QString>

namespace zelvane {

// Help context of the troubleshooting topic.
constexpr unsigned long kTroubleshootingTopic = 2157446252UL;

// Where the page of a help topic would be installed: beside the program, in
// help/topic-<n>.html.
QString HelpTopicPath(unsigned long topic);

// Opens the topic's page in the desktop's viewer. False, and nothing opened,
// while no help is installed.
bool OpenHelpTopic(unsigned long topic);

}  // namespace zelvane
