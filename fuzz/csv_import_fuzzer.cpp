// The spreadsheet (CSV) import on arbitrary bytes. Whatever the bytes, the import either
// refuses them with one message and leaves the collection exactly as it was, or takes
// them; and what it took exports, with any separator, to a file that imports again to the
// very same export.

#include "fuzz_files.h"
#include "language/national_strings.h"
#include "support/scripted_ui.h"
#include "texts/csv_texts.h"
#include "texts/product_catalog.h"
#include "texts/td_texts.h"

namespace {

using dz::fuzz::Finding;

// Everything an import may change, to compare before and after a refusal.
std::string Snapshot(const dz::TTdTexts& texts) {
  std::string state = std::to_string(texts.ProductIndex) + '|' + std::to_string(texts.LineWidth) +
                      '|' + std::to_string(texts.Count()) + '|' + texts.Setup + '|' +
                      std::string(texts.TextFlags.begin(), texts.TextFlags.end());
  for (int number = 0; number < dz::kMaxTexts; ++number) {
    for (int line = 0; line < 2; ++line) {
      state += '|' + texts.GetLine(number, line) +
               texts.Items(number).Message.Attributes.at(static_cast<std::size_t>(line));
    }
  }
  return state;
}

struct Fixture {
  dz::NationalStringList catalog;
  dz::test::ScriptedUi ui;
  dz::TTdTexts texts{ui, catalog};
  dz::TTdTexts again{ui, catalog};

  Fixture() {
    if (catalog.Open("English", dz::fuzz::ShippedCatalog()) != dz::CatalogStatus::Ok) {
      Finding("the shipped catalog does not open");
    }
  }

  // A collection that no import produces, so a refusal that touched it shows.
  void Reset() {
    texts.Clear();
    texts.SetProduct(texts.ProductIndex, 7);
    texts.AddText("before\r#1");
  }
};

Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Fixture& fixture = TheFixture();
  fixture.Reset();
  const std::string before = Snapshot(fixture.texts);
  const std::optional<std::string> failure = dz::CsvToTexts(bytes, fixture.texts, fixture.catalog);
  if (failure) {
    if (failure->empty()) {
      Finding("a refusal without a message");
    }
    if (Snapshot(fixture.texts) != before) {
      Finding("a refused import changed the collection");
    }
    return 0;
  }
  const dz::TProductRecord& product = dz::ProductRecord(fixture.texts.ProductIndex);
  if (fixture.texts.Count() != product.MaxTextNumber + 1 ||
      fixture.texts.LineWidth != product.LineWidth) {
    Finding("an import left an impossible collection");
  }
  const std::string exported = dz::TextsToCsv(fixture.texts);
  if (const auto again = dz::CsvToTexts(exported, fixture.again, fixture.catalog)) {
    Finding("an exported file does not import: " + *again);
  }
  if (dz::TextsToCsv(fixture.again) != exported) {
    Finding("exporting what was imported from an export changes it");
  }
  // The other separators carry the same texts.
  for (const dz::CsvSeparator separator : {dz::CsvSeparator::Semicolon, dz::CsvSeparator::Tab}) {
    if (const auto again = dz::CsvToTexts(dz::TextsToCsv(fixture.texts, separator), fixture.again,
                                          fixture.catalog)) {
      Finding("an export with another separator does not import: " + *again);
    }
    if (dz::TextsToCsv(fixture.again) != exported) {
      Finding("an export with another separator imports to other texts");
    }
  }
  return 0;
}
