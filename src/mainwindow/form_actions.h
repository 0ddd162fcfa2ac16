#pragma once

// The main window's own actions, one member per action, made once where the window is
// built. Each member is named as its action's object: the catalog's texts and the tests
// find the actions by that name, the window's code only through these members.

class QAction;
class QObject;

namespace dz {

struct FileMenuActions {
  QAction* FileNew1 = nullptr;
  QAction* FileOpen1 = nullptr;
  QAction* FileReadFromTextdisplay = nullptr;
  QAction* FileSave1 = nullptr;
  QAction* FileSaveAs1 = nullptr;
  QAction* FileSaveToTextdisplay = nullptr;
  QAction* FileCompareWithTextdisplay = nullptr;
  QAction* FileSaveToManyTextdisplays = nullptr;
  QAction* FileCompareWithManyTextdisplays = nullptr;
  QAction* FileImport1 = nullptr;
  QAction* FileExport1 = nullptr;
  QAction* FilePrint1 = nullptr;
  QAction* FilePrintPreview1 = nullptr;
  QAction* FileExportPdf1 = nullptr;
  QAction* FilePrintEmptyTexts = nullptr; // checked: the printout includes empty texts
  QAction* FileExit1 = nullptr;
};

// The find and replace commands and the preferences; undo, redo, cut, copy and paste have
// members of their own in the window.
struct EditMenuActions {
  QAction* EditFind = nullptr;
  QAction* EditFindNext = nullptr;
  QAction* EditFindPrevious = nullptr;
  QAction* EditReplace = nullptr;
  QAction* EditGoToText = nullptr;
  QAction* Options1 = nullptr;
};

struct HelpMenuActions {
  QAction* HelpUserGuide1 = nullptr;
  QAction* HelpKeyboardShortcuts1 = nullptr;
  QAction* HelpCheckConnection1 = nullptr;
  QAction* HelpAbout1 = nullptr;
};

struct FormActions {
  QObject* list = nullptr; // ActionList1, which owns the actions
  FileMenuActions file;
  EditMenuActions edit;
  HelpMenuActions help;
  // On the tool bar and in the File menu.
  QAction* actDetectDisplayType = nullptr;
  // The properties page's clock button as a command of the File menu, with a shortcut.
  QAction* DisplaySetClock1 = nullptr;
};

} // namespace dz
