#pragma once

// Edit > Go to Text Number: a small window that asks for the number of the text to show.

#include <optional>

class QWidget;

namespace dz {

class NationalStringList;

// The number the user chose, from 0 to `last`, offering `current` first; nothing when the
// window was cancelled.
std::optional<int> AskTextNumber(QWidget* parent, const NationalStringList& catalog, int current,
                                 int last);

} // namespace dz
