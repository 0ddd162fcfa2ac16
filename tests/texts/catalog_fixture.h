#pragma once

// A catalog of the test's own, opened on a small message file written for the test, so the
// texts the collection and the file reader look up are known: mark texts "P" and "A", header
// texts "PRODUCT TYPE =" to "TEXT FEEDBACK =", and one short message per failure.

#include "language/national_strings.h"
#include "support/file_bytes.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace dz::test {

class CatalogTest : public ::testing::Test {
protected:
  // "English" (ASCII marks), "Umlaut" (marks and captions outside ASCII), "Lower" (a
  // header text in lower case) or "Other" (header and mark texts of its own).
  void SetUp() override { UseLanguage("English"); }
  void UseLanguage(std::string_view language);

  std::filesystem::path File(std::string_view name) const { return m_dir.Path() / name; }

  TempDir m_dir;
  NationalStringList m_catalog;
  ScriptedUi m_ui;
};

} // namespace dz::test
