/*
 * Puts the catalog's words on a window's captions, tool tips and accessible names, finding the
 * objects by their objectName through constant tables. ApplyInterfaceTextBindings indexes the
 * window once, then sets the list header, the table's bindings and the digit buttons' hints, and
 * returns the texts that belong to no object, such as the dialog buttons' captions. A target that
 * is absent is skipped without a word, so MissingInterfaceTargets goes through the same tables and
 * names what a window lacks. InterfaceWindowWidth measures the controls as they stand, so it has
 * to run after the captions are set.
 */
#include "mainwindow/interface_texts.h"

#include "language/national_strings.h"
#include "mainwindow/text_list_model.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>

#include <algorithm>
#include <string_view>

namespace dz {
namespace {

// Hint is the tool tip and Name the accessible name; which property Caption sets depends on the
// target's class, as SetCaption decides.
enum class Slot { Caption, Hint, Name };

// `key` is looked up in the catalog and `target` is an objectName. A target may have several rows,
// and a key may serve more than one: sProductType is both the hint and the accessible name of
// CBProductType. The views point to string literals, so they stay valid for the whole run.
struct Binding {
  std::string_view key;
  std::string_view target;
  Slot slot;
};

// Everything but the list's header, the copies of the Edit actions and the digit buttons'
// hints, in the order the texts are set.
constexpr Binding kBindings[] = {
    {"sMsgAcousticAlarm", "ChkBoxAcousticAlarm", Slot::Caption},
    {"sMsgPrint", "ChkBoxPrint", Slot::Caption},
    {"sVariableDigits", "GbVariableDigits", Slot::Caption},
    {"sTimeDateDigits", "GbTimeDateDigits", Slot::Caption},
    {"sTabProperties", "TabProperties", Slot::Caption},
    {"sTabText", "TabText", Slot::Caption},
    {"sLabelLightLevel", "LblLightLevel", Slot::Caption},
    {"sAcousticFeedbackKey", "LblAcousticFeedbackKey", Slot::Caption},
    {"sAcousticFeedbackText", "LblAcousticFeedbackText", Slot::Caption},
    {"sTextDisplayFont", "LblTextDisplayFont", Slot::Caption},
    {"sLblRealTimeClock", "LblRealtimeClock", Slot::Caption},
    {"sButtonSetClock", "ButtonSetClock", Slot::Caption},
    {"sFile", "File1", Slot::Caption},
    {"sEdit", "Edit1", Slot::Caption},
    {"sHelp", "Help1", Slot::Caption},
    {"sFileNewHint", "FileNew1", Slot::Hint},
    {"sFileNew", "FileNew1", Slot::Caption},
    {"sFileOpenHint", "FileOpen1", Slot::Hint},
    {"sFileOpen", "FileOpen1", Slot::Caption},
    {"sFileSaveHint", "FileSave1", Slot::Hint},
    {"sFileSave", "FileSave1", Slot::Caption},
    {"sFileSaveAsHint", "FileSaveAs1", Slot::Hint},
    {"sFileSaveAs", "FileSaveAs1", Slot::Caption},
    {"sFileExitHint", "FileExit1", Slot::Hint},
    {"sFileExit", "FileExit1", Slot::Caption},
    {"sFileImportHint", "FileImport1", Slot::Hint},
    {"sFileImport", "FileImport1", Slot::Caption},
    {"sFileExportHint", "FileExport1", Slot::Hint},
    {"sFileExport", "FileExport1", Slot::Caption},
    {"sFilePrintHint", "FilePrint1", Slot::Hint},
    {"sFilePrint", "FilePrint1", Slot::Caption},
    {"sFilePrintPreviewHint", "FilePrintPreview1", Slot::Hint},
    {"sFilePrintPreview", "FilePrintPreview1", Slot::Caption},
    {"sFileExportPdfHint", "FileExportPdf1", Slot::Hint},
    {"sFileExportPdf", "FileExportPdf1", Slot::Caption},
    {"sPrintEmptyTexts", "FilePrintEmptyTexts", Slot::Caption},
    {"sCutToClipBoard", "EditCut1", Slot::Hint},
    {"sCut", "EditCut1", Slot::Caption},
    {"sCopyToClipBoard", "EditCopy1", Slot::Hint},
    {"sCopy", "EditCopy1", Slot::Caption},
    {"sPasteToClipBoard", "EditPaste1", Slot::Hint},
    {"sPaste", "EditPaste1", Slot::Caption},
    {"sProductType", "CBProductType", Slot::Hint},
    {"sCommPort", "CBComPort", Slot::Hint},
    {"sDetectDisplayType", "actDetectDisplayType", Slot::Caption},
    {"sDetectDisplayTypeHint", "actDetectDisplayType", Slot::Hint},
    {"sHelpAbout", "HelpAbout1", Slot::Caption},
    {"sCheckConnection", "HelpCheckConnection1", Slot::Caption},
    {"sHelpUserGuide", "HelpUserGuide1", Slot::Caption},
    {"sHelpKeyboardShortcuts", "HelpKeyboardShortcuts1", Slot::Caption},
    {"sGoToText", "EditGoToText", Slot::Caption},
    {"sSetClockMenu", "DisplaySetClock1", Slot::Caption},
    {"sPreferences", "Options1", Slot::Caption},
    {"sReopen", "Reopen1", Slot::Caption},
    {"sFileReadFromTDHint", "FileReadFromTextdisplay", Slot::Hint},
    {"sFileReadFromTD", "FileReadFromTextdisplay", Slot::Caption},
    {"sFileSaveToTDHint", "FileSaveToTextdisplay", Slot::Hint},
    {"sFileSaveToTD", "FileSaveToTextdisplay", Slot::Caption},
    {"sCompareWithTDHint", "FileCompareWithTextdisplay", Slot::Hint},
    {"sCompareWithTD", "FileCompareWithTextdisplay", Slot::Caption},
    {"sFileSaveToManyHint", "FileSaveToManyTextdisplays", Slot::Hint},
    {"sFileSaveToMany", "FileSaveToManyTextdisplays", Slot::Caption},
    {"sCompareWithManyHint", "FileCompareWithManyTextdisplays", Slot::Hint},
    {"sCompareWithMany", "FileCompareWithManyTextdisplays", Slot::Caption},
    {"sFind", "EditFind", Slot::Caption},
    {"sFindNext", "EditFindNext", Slot::Caption},
    {"sFindPrevious", "EditFindPrevious", Slot::Caption},
    {"sReplace", "EditReplace", Slot::Caption},
    {"sMin", "spdTimerVar0c", Slot::Caption},
    {"sDMin", "spdTimerVar1c", Slot::Caption},
    {"sHour", "spdTimerVar2c", Slot::Caption},
    {"sDHour", "spdTimerVar3c", Slot::Caption},
    {"sDay", "spdTimerVar4c", Slot::Caption},
    {"sDDay", "spdTimerVar5c", Slot::Caption},
    {"sMonth", "spdTimerVar6c", Slot::Caption},
    {"sDMonth", "spdTimerVar7c", Slot::Caption},
    {"sYear", "spdTimerVar8c", Slot::Caption},
    {"sDYear", "spdTimerVar9c", Slot::Caption},
    // Controls whose caption is elsewhere, or nowhere, are named for assistive tools.
    {"sAccEditBox", "Memo1", Slot::Name},
    {"sAccTextList", "BrowseGrid", Slot::Name},
    {"sProductType", "CBProductType", Slot::Name},
    {"sCommPort", "CBComPort", Slot::Name},
    {"sLabelLightLevel", "CBLightLevel", Slot::Name},
    {"sAcousticFeedbackKey", "CBAcousticFeedbackKey", Slot::Name},
    {"sAcousticFeedbackText", "CBAcousticFeedbackText", Slot::Name},
    {"sTextDisplayFont", "CBTextDisplayFont", Slot::Name},
};

// The position is the button kind, and the same index is used for InterfaceTexts::buttonCaptions,
// so the order matters. One key too many does not compile, but one too few does: the last entry is
// then an empty view, and an empty key is looked up.
constexpr std::string_view kButtonKeys[kDialogButtonKinds] = {
    "sYes", "sNo",      "sOk",       "sCancel", "sAbort",  "sRetry", "sIgnore",
    "sAll", "sNoToAll", "sYesToAll", "sSave",   "sSaveAs", "sHelp"};

// The position is the column: column 0 is headed by sTextNo, column 2 by sAttributes.
constexpr std::string_view kHeaderKeys[] = {"sTextNo", "sText", "sAttributes"};
constexpr std::string_view kBrowseGrid = "BrowseGrid";

// The list's whole-text actions show what the Edit actions show.
constexpr std::pair<std::string_view, std::string_view> kCopiedActions[] = {
    {"EditCut1", "BrowseCut"}, {"EditCopy1", "BrowseCopy"}, {"EditPaste1", "BrowsePaste"}};

// Turns a digit's value into the character used in object names and hints: 3 gives '3', 11 gives
// 'B'. The time and date buttons use only the first kTimeDateDigits of them, the variable buttons
// all sixteen.
constexpr std::string_view kDigits = "0123456789ABCDEF";
constexpr std::size_t kTimeDateDigits = 10;

// The length is passed along because a string_view need not end in a zero byte.
QString Qs(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Searches the window's descendants anew on each call and gives null when none has the name. It
// serves the checking and measuring functions; applying the texts goes through NamedObjects.
QObject* Find(const QObject& window, std::string_view name) {
  return window.findChild<QObject*>(Qs(name));
}

// The window's named objects, gathered in one walk: one search of the whole window per
// binding made applying the texts the dearest step of the start-up. For each name it
// holds the object a search by that name from the window finds: a direct child first,
// then the first child's descendants, and so on.
class NamedObjects {
public:
  // The index is a snapshot of pointers it does not own: an object added or renamed later is not
  // found, and one destroyed later leaves a dangling pointer. Keep an instance no longer than one
  // pass over the window.
  explicit NamedObjects(const QObject& window) { Gather(window); }

  QObject* Find(std::string_view name) const { return m_objects.value(Qs(name), nullptr); }

private:
  // Two loops, because all children of a parent must be entered before any of their descendants.
  // If the window holds A and then X, and A holds another X, the window's own X wins; descending
  // from within the first loop would enter A's X first.
  void Gather(const QObject& parent) {
    for (QObject* child : parent.children()) {
      // insert() would replace an earlier entry, so the contains() test is what lets the first
      // object found keep the name. Unnamed objects are not entered, yet the second loop still
      // descends into them.
      if (!child->objectName().isEmpty() && !m_objects.contains(child->objectName())) {
        m_objects.insert(child->objectName(), child);
      }
    }
    for (const QObject* child : parent.children()) {
      Gather(*child);
    }
  }

  QHash<QString, QObject*> m_objects;
};

// A page of a tab widget is captioned by its tab.
bool SetTabCaption(QWidget& page, const QString& text) {
  // QTabWidget keeps its pages in a QStackedWidget of its own, so the tab widget is the page's
  // grandparent, not its parent. A widget placed anywhere else gives false and is left unchanged.
  auto* stack = qobject_cast<QStackedWidget*>(page.parentWidget());
  auto* tabs = stack != nullptr ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
  if (tabs == nullptr || tabs->indexOf(&page) < 0) {
    return false;
  }
  tabs->setTabText(tabs->indexOf(&page), text);
  return true;
}

// The plain QWidget test has to come last: menus, buttons, labels and group boxes are widgets too
// and would be taken for tab pages. A widget that is none of these and no tab page keeps what it
// shows, since the result of SetTabCaption is not used.
void SetCaption(QObject& target, const QString& text) {
  if (auto* action = qobject_cast<QAction*>(&target)) {
    action->setText(text);
  } else if (auto* menu = qobject_cast<QMenu*>(&target)) {
    menu->setTitle(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(&target)) {
    button->setText(text);
  } else if (auto* label = qobject_cast<QLabel*>(&target)) {
    label->setText(text);
  } else if (auto* group = qobject_cast<QGroupBox*>(&target)) {
    group->setTitle(text);
  } else if (auto* page = qobject_cast<QWidget*>(&target)) {
    SetTabCaption(*page, text);
  }
}

// QAction is not a QWidget, so it needs a branch of its own; any other kind of object is left
// alone.
void SetHint(QObject& target, const QString& text) {
  if (auto* action = qobject_cast<QAction*>(&target)) {
    action->setToolTip(text);
  } else if (auto* widget = qobject_cast<QWidget*>(&target)) {
    widget->setToolTip(text);
  }
}

// Only widgets carry an accessible name, so a Slot::Name row aimed at an action would have no
// effect.
void SetName(QObject& target, const QString& text) {
  if (auto* widget = qobject_cast<QWidget*>(&target)) {
    widget->setAccessibleName(text);
  }
}

// An unknown name is no error here: the remaining texts are still applied to a window that lacks
// some of the controls.
void Apply(const NamedObjects& window, std::string_view name, Slot slot, const QString& text) {
  QObject* target = window.Find(name);
  if (target == nullptr) {
    return;
  }
  switch (slot) {
  case Slot::Caption:
    SetCaption(*target, text);
    break;
  case Slot::Hint:
    SetHint(*target, text);
    break;
  case Slot::Name:
    SetName(*target, text);
    break;
  }
}

void ApplyHeader(const NamedObjects& window, const NationalStringList& catalog) {
  // qobject_cast passes null through, so this one test covers a missing grid as well as an object
  // of another class. The model must already be set on the view, or the header gets no texts.
  auto* grid = qobject_cast<QAbstractItemView*>(window.Find(kBrowseGrid));
  if (grid == nullptr || grid->model() == nullptr) {
    return;
  }
  // A model of another class skips this step and still gets its column headings below.
  if (auto* rows = qobject_cast<TextListModel*>(grid->model())) {
    rows->SetSpokenWords(&catalog);
  }
  for (int column = 0; column < static_cast<int>(std::size(kHeaderKeys)); ++column) {
    grid->model()->setHeaderData(column, Qt::Horizontal,
                                 Qs(catalog.Lookup(kHeaderKeys[static_cast<std::size_t>(column)])));
  }
}

// Copies what the Edit actions show at this moment, not the catalog's words, so it must run after
// both the caption and the hint of all three sources have been set.
void CopyEditActions(const NamedObjects& window) {
  for (const auto& [from, to] : kCopiedActions) {
    auto* source = qobject_cast<QAction*>(window.Find(from));
    auto* copy = qobject_cast<QAction*>(window.Find(to));
    if (source != nullptr && copy != nullptr) {
      copy->setText(source->text());
      copy->setToolTip(source->toolTip());
    }
  }
}

// Digit 3 gives "spdTimerVar3c" for the upper row and "spdTimerVar3" for the other. The captions
// of the upper row come from kBindings.
std::string TimeDateButton(std::size_t digit, bool upperRow) {
  return "spdTimerVar" + std::string(1, kDigits[digit]) + (upperRow ? "c" : "");
}

// Digit 11 gives "spdVariableB".
std::string VariableButton(std::size_t digit) {
  return "spdVariable" + std::string(1, kDigits[digit]);
}

// The hints name the editing box's keyboard shortcuts for each digit button; the names
// say what a button inserts, since its caption is a single letter or digit.
void ApplyDigitHints(const NamedObjects& window, const NationalStringList& catalog) {
  const std::string ctrl = catalog.Lookup("sCtrl");
  const std::string shift = catalog.Lookup("sShift");
  for (std::size_t digit = 0; digit < kTimeDateDigits; ++digit) {
    // kDigits[digit] is a char and is appended as that character: digit 3 gives the catalog's word
    // for Ctrl followed by "+3".
    const QString hint = Qs(ctrl + "+" + kDigits[digit]);
    // The key is built from the digit, sAccClockField0 to sAccClockField9, so the catalog needs an
    // entry for each of the ten.
    const std::string field = catalog.Lookup("sAccClockField" + std::to_string(digit));
    const QString name =
        Qs(catalog.LookupFormat("sAccTimeDateDigit", {static_cast<long long>(digit), field}));
    // Both buttons of a digit get the same hint and name.
    for (const bool upper : {true, false}) {
      Apply(window, TimeDateButton(digit, upper), Slot::Hint, hint);
      Apply(window, TimeDateButton(digit, upper), Slot::Name, name);
    }
  }
  for (std::size_t digit = 0; digit < kDigits.size(); ++digit) {
    const std::string character(1, kDigits[digit]);
    Apply(window, VariableButton(digit), Slot::Hint, Qs(shift + "+" + ctrl + "+" + character));
    Apply(window, VariableButton(digit), Slot::Name,
          Qs(catalog.LookupFormat("sAccVariableDigit", {character})));
  }
}

// Has to follow the tables and loops that apply the texts: a target set elsewhere but not gathered
// here would never be reported as missing.
std::vector<std::string> AllTargets() {
  std::vector<std::string> names{std::string{kBrowseGrid}};
  for (const Binding& binding : kBindings) {
    names.emplace_back(binding.target);
  }
  for (const auto& [from, to] : kCopiedActions) {
    names.emplace_back(to);
  }
  for (std::size_t digit = 0; digit < kDigits.size(); ++digit) {
    if (digit < kTimeDateDigits) {
      // Only the lower row is added, because the upper row's names, spdTimerVar0c to
      // spdTimerVar9c, are already targets in kBindings.
      names.push_back(TimeDateButton(digit, false));
    }
    names.push_back(VariableButton(digit));
  }
  // std::unique drops only neighbouring duplicates, so the names are sorted first. FileNew1, for
  // instance, comes in twice, once for its hint and once for its caption.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

} // namespace

// The setters replace the text that was there, so a later call with another catalog overwrites the
// captions, hints and names of the earlier one.
InterfaceTexts ApplyInterfaceTextBindings(QObject& window, const NationalStringList& catalog) {
  const NamedObjects named(window);
  InterfaceTexts texts;
  for (std::size_t kind = 0; kind < kDialogButtonKinds; ++kind) {
    texts.buttonCaptions[kind] = catalog.Lookup(kButtonKeys[kind]);
  }
  texts.fileExtension = catalog.Lookup("sFileExtention");
  texts.fileFilter = catalog.Lookup("sFileFilter");
  ApplyHeader(named, catalog);
  for (const Binding& binding : kBindings) {
    Apply(named, binding.target, binding.slot, Qs(catalog.Lookup(binding.key)));
    // The caption of EditPaste1 is the last of the six cut, copy and paste rows in kBindings, so
    // all the sources are ready here. If those rows are reordered, this condition must name the
    // new last one, or the copies take over old texts.
    if (binding.target == "EditPaste1" && binding.slot == Slot::Caption) {
      CopyEditActions(named);
    }
  }
  ApplyDigitHints(named, catalog);
  return texts;
}

// The result is in name order and empty when nothing is missing. Only presence is tested: an
// object with the right name but an unsuitable class passes here, though the setters will skip it.
std::vector<std::string> MissingInterfaceTargets(const QObject& window) {
  std::vector<std::string> missing;
  for (const std::string& name : AllTargets()) {
    if (Find(window, name) == nullptr) {
      missing.push_back(name);
    }
  }
  return missing;
}

int InterfaceWindowWidth(const QObject& window) {
  const auto* timeDate = qobject_cast<const QWidget*>(Find(window, "GbTimeDateDigits"));
  const auto* alarm = qobject_cast<const QWidget*>(Find(window, "ChkBoxAcousticAlarm"));
  const auto* print = qobject_cast<const QWidget*>(Find(window, "ChkBoxPrint"));
  const auto* grid = qobject_cast<const QWidget*>(Find(window, kBrowseGrid));
  // 0 means that the width could not be worked out, because one of the four is absent or is not a
  // widget.
  if (timeDate == nullptr || alarm == nullptr || print == nullptr || grid == nullptr) {
    return 0;
  }
  // A check box needs the width of its caption, which may have grown with the language.
  const auto needed = [](const QWidget* box) {
    return std::max(box->width(), box->sizeHint().width());
  };
  // Both check boxes are measured from the left edge of `alarm`. With the group box at 10 and 300
  // wide, `alarm` at 200 and the wider box needing 150, the page takes max(310, 350) = 350; a grid
  // 250 wide then makes the result 350 + 250 + 35 = 635.
  const int textPage = std::max(timeDate->x() + timeDate->width(),
                                alarm->x() + std::max(needed(alarm), needed(print)));
  return textPage + grid->width() + 35;
}

} // namespace dz
