#pragma once

// Test set-up through the document's front door: the texts a test starts from are made
// in a copy and handed over as a whole replacement, so no test writes the collection
// behind the document's back.

#include <functional>

namespace dz {
class TextDocument;
class TTdTexts;
} // namespace dz

namespace dz::test {

// The document's texts become what `arrange` makes of a copy of them; file name and
// unsaved state stay, the history starts afresh.
void ArrangeTexts(TextDocument& document, const std::function<void(TTdTexts&)>& arrange);
// The texts as they are, counted as saved (false) or unsaved (true) from now on, with a
// fresh history.
void ArrangeUnsaved(TextDocument& document, bool unsaved);

} // namespace dz::test
