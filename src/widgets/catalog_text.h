/*
 * Looks up a key in the catalog and converts the text from UTF-8 to a QString; the overload with
 * arguments has the catalog fill them in first.
 */
#pragma once

// A catalog text as the windows show it.

#include "common/format.h"
#include "language/national_strings.h"

#include <QString>

#include <initializer_list>
#include <string_view>

namespace dz {

inline QString CatalogText(const NationalStringList& catalog, std::string_view key) {
  return QString::fromStdString(catalog.Lookup(key));
}

inline QString CatalogText(const NationalStringList& catalog, std::string_view key,
                           std::initializer_list<FormatArg> args) {
  return QString::fromStdString(catalog.LookupFormat(key, args));
}

} // namespace dz
