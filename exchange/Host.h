#pragma once
// Everything the core needs from a person or a window: questions and message
// boxes, the beep, refresh hooks, the active project and its window title.
// The Qt shell implements it with message boxes; tests answer from a script;
// the command-line companion answers from its flags.

#include <string>

class CMorletDoc;

namespace zelvane {

enum class MessageIcon { None, Information, Warning, Error, Stop, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

struct Message {
  std::string title;
  std::string text;
  MessageIcon icon = MessageIcon::None;
  MessageButtons buttons = MessageButtons::Ok;
};

class Host {
 public:
  virtual ~Host() = default;

  // Shows a modal message and returns the button pressed.
  virtual Answer ask(const Message& message) = 0;
  // The platform's simple beep.
  virtual void beep() = 0;

  // A message with only an OK button.
  void inform(const std::string& title, const std::string& text,
              MessageIcon icon = MessageIcon::None) {
    ask(Message{title, text, icon, MessageButtons::Ok});
  }

  // --- hooks with harmless defaults, so a host implements what it shows ---
  // "Refresh the Programs list" of the open project.
  virtual void refreshProgramsList() {}
  // Updates one entry of the Programs page list (list-update mode of a get):
  // the program's description and whether the unit runs it.
  virtual void updateProgramListEntry(int position, const std::string& description, bool running) {
    (void)position, (void)description, (void)running;
  }
  // "Reload the Setup page from the control block" when it is the active page.
  virtual void reloadSetupPage() {}
  // The document of the active project window, or none.
  virtual CMorletDoc* activeProject() { return nullptr; }
  // Title of the active project window (empty with none).
  virtual std::string activeWindowTitle() { return {}; }
  // New title for the active project window, the main window and the document.
  virtual void setProjectTitle(const std::string& title) { (void)title; }
  // Shows a minimised main window maximised again.
  virtual void restoreMinimisedWindow() {}
};

}  // namespace zelvane
