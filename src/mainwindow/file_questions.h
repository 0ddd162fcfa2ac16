#pragma once

// Questions before a file on disk is read or written: a copy of old bytes that a killed
// save left behind, and a file that a save would replace.

#include <string>

namespace dz {

class NationalStringList;
class UiServices;

// A save of `fileName` that was killed half-way left the file's old bytes in a copy:
// offers to put them back before the file is opened or written.
void OfferLeftoverCopy(UiServices& ui, const NationalStringList& catalog,
                       const std::string& fileName);

// Asks before an existing file is replaced by another one; true when it may be.
bool MayReplaceExisting(UiServices& ui, const NationalStringList& catalog,
                        const std::string& fileName);

} // namespace dz
