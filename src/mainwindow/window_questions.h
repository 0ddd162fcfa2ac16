#pragma once

// Every question the main window asks, with its buttons and the answer that loses nothing:
// the one that keeps the user's texts and files as they are. That answer is the default
// button and the Escape answer, so a hurried Enter or Escape never throws work away.

#include "platform/ui_services.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace dz {

struct WindowQuestion {
  std::string_view key; // the catalog text that asks it
  std::array<DialogButton, 3> offered;
  std::size_t count;
  DialogButton safe;

  [[nodiscard]] constexpr std::span<const DialogButton> Buttons() const {
    return std::span<const DialogButton>(offered).first(count);
  }
  // Asks `text`, this question worded for the case at hand.
  DialogButton Ask(UiServices& ui, std::string_view text, MessageIcon icon) const {
    return ui.Ask(text, Buttons(), icon, safe);
  }
};

namespace questions {

using enum DialogButton;

// Save the unsaved texts first? Cancel keeps the window and its texts.
inline constexpr WindowQuestion kSaveChanges{"sSaveOrCancel", {Yes, No, Cancel}, 3, Cancel};
// Saving would drop texts past the model from the file: Cancel leaves the file alone.
inline constexpr WindowQuestion kSaveOverFile{"sSaveDropsTexts", {Save, SaveAs, Cancel}, 3, Cancel};
// The file changed on disk: No keeps the texts shown and leaves the file as it is.
inline constexpr WindowQuestion kDiskChangedWithEdits{
    "sFileChangedKeepMine", {Yes, No, SaveAs}, 3, No};
inline constexpr WindowQuestion kDiskChanged{"sFileChangedReload", {Yes, No, Cancel}, 2, No};
// Write over a file someone else changed? No keeps their change.
inline constexpr WindowQuestion kOverwriteChanged{
    "sFileChangedOverwrite", {Yes, No, Cancel}, 2, No};
// Replace an existing file with Save As? No keeps it.
inline constexpr WindowQuestion kReplaceExisting{"sReplaceExistingFile", {Yes, No, Cancel}, 2, No};
// A killed save's copy of the old file: Later keeps both the file and the copy.
inline constexpr WindowQuestion kLeftoverCopy{"sLeftoverCopyFound", {Yes, No, Cancel}, 3, Cancel};
// Unsaved texts of an ended run: Later keeps the recovery file for the next start.
inline constexpr WindowQuestion kRecoveryFound{"sRecoveryFound", {Yes, No, Cancel}, 3, Cancel};
// Throw away the edit in the box? No keeps it.
inline constexpr WindowQuestion kLoseBoxEdit{"sLooseChanges", {Yes, No, Cancel}, 2, No};
// Another display model may drop texts or digits: Cancel keeps the model.
inline constexpr WindowQuestion kChangeModel{"sAdjustTextEditor", {Yes, Cancel, No}, 2, Cancel};
// A file of the reopen list is gone: No keeps it in the list.
inline constexpr WindowQuestion kReopenGone{"sReopenFileGone", {Yes, No, Cancel}, 2, No};
// Texts hold digits the display cannot show: No writes nothing.
inline constexpr WindowQuestion kUndisplayable{"sUndisplayableAsk", {Yes, No, Cancel}, 2, No};
// Texts the reader changed as it read their file: No writes or compares nothing.
inline constexpr WindowQuestion kReaderChangedWrite{
    "sReaderChangedWrite", {Yes, No, Cancel}, 2, No};
inline constexpr WindowQuestion kReaderChangedCompare{
    "sReaderChangedCompare", {Yes, No, Cancel}, 2, No};

inline constexpr std::array kAll{kSaveChanges,        kSaveOverFile,        kDiskChangedWithEdits,
                                 kDiskChanged,        kOverwriteChanged,    kReplaceExisting,
                                 kLeftoverCopy,       kRecoveryFound,       kLoseBoxEdit,
                                 kChangeModel,        kReopenGone,          kUndisplayable,
                                 kReaderChangedWrite, kReaderChangedCompare};

} // namespace questions
} // namespace dz
