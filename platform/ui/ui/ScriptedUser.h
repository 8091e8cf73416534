// The scripted user: acts on windows by component name the way a person
// does - types, presses keys, clicks, picks combo items and grid rows,
// answers dialogs, and snapshots windows to PNG. Actions run at once on the
// active window; steps queued with Queue... (or read from a script file) are
// delivered by the headless backend whenever the program waits for input,
// so modal windows can be driven from outside.
//
// Script files (one step a line, '#' starts a comment):
//   type NAME TEXT          focus NAME as Tab would and type TEXT (rest of line;
//                           "..." keeps leading blanks)
//   press [NAME] KEYS       e.g. Enter, Tab, Shift+Tab, Ctrl+P, Alt+V, F3, Esc, Down
//   click NAME / dblclick NAME / rightclick NAME / hover NAME
//   pick NAME ITEM          combo item by number (from 0) or by text
//   row NAME N              grid row N (from 0)
//   title NAME COLUMN       grid title click, by number or field name
//   menu ITEM               runs a menu item by name
//   answer BUTTON           clicks a button of the active dialog (Yes, No, OK, ...)
//   save PATH | save cancel                 answers a file-save dialog
//   print [PRINTER] [copies N] [file [PATH]] | print cancel  answers a printer
//                           dialog; "file" alone prints to the file the dialog offers
//   snapshot PATH           writes the active window to a PNG file
//   wait                    lets pending messages run
// The script file is named by KORVA_UI_SCRIPT.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "ui/Keys.h"
#include "ui/Types.h"

namespace korva {

class TCustomForm;
class TComponent;
class TControl;

class TScriptedUser {
public:
  // The form the user acts on (the active one when empty).
  TCustomForm* Target() const;
  TComponent* Find(const std::string& name) const;  // raises when missing

  void Type(const std::string& name, const std::string& text);
  void TypeText(const std::string& text);  // into whatever has the focus
  void Press(const std::string& name, Word key, TShiftState shift = 0);
  void PressKeys(const std::string& name, const std::string& keys);  // "Shift+Tab"
  void Click(const std::string& name);
  void DblClick(const std::string& name);
  void RightClick(const std::string& name);
  void Hover(const std::string& name);
  void Pick(const std::string& name, const std::string& item);
  void Row(const std::string& name, int row);
  void Title(const std::string& name, const std::string& column);
  void Menu(const std::string& item);
  void Answer(const std::string& button);
  void Snapshot(const std::string& path);
  void Focus(const std::string& name);

  // Steps delivered when the program waits for input.
  void Queue(std::function<void()> step, std::string where = {});
  void QueueSave(const std::string& path);      // empty path: cancel
  void QueuePrint(const std::string& printer, const std::string& file = {}, bool accept = true, int copies = 1);
  // Prints to a file under the name the printer dialog offers.
  void QueuePrintToOfferedFile(const std::string& printer = {}, int copies = 1);
  // Prints the pages given as the dialog takes them ("1,3", "2-4") to a
  // file, as PostScript or PDF.
  void QueuePrintPages(const std::string& file, const std::string& pages, bool postScript = false);
  // Parses a script into queued steps; raises EConvertError naming the line.
  void QueueScript(const std::string& text, const std::string& fileName);
  void RunStep(const std::string& line, const std::string& where);

  // Clicks a control at its centre through the form's mouse dispatch.
  static void ClickAt(TControl* c, int x, int y, bool dbl, bool right);
};

TScriptedUser& User();

// Parses key names ("Enter", "Shift+Tab", "Ctrl+P", "F3", "A"); 0 when unknown.
bool ParseKeys(const std::string& text, Word& key, TShiftState& shift);

}  // namespace korva
