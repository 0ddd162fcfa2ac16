// The text file reader on arbitrary bytes, under the English and the German catalog.
// Whatever the file, a load either succeeds silently or shows exactly one message, plus
// one note when there is anything to tell (texts beyond the model, numbered texts no
// display holds, what the reader changed, what the display cannot show, a file read as
// UTF-8); the busy cursor always comes back; a file the program saved loads unchanged; and
// what a successful load gives is saved and read back to the very same file, byte for byte.

#include "fuzz_files.h"
#include "language/national_strings.h"
#include "support/scripted_ui.h"
#include "texts/display_characters.h"
#include "texts/td_texts.h"

#include <utility>

namespace {

using dz::fuzz::Finding;

struct Fixture {
  dz::fuzz::ScratchDir dir;
  dz::NationalStringList catalog; // the language a round trip runs under
  dz::NationalStringList german;

  Fixture() {
    if (catalog.Open("English", dz::fuzz::ShippedCatalog()) != dz::CatalogStatus::Ok ||
        german.Open("German", dz::fuzz::ShippedCatalog()) != dz::CatalogStatus::Ok) {
      Finding("the shipped catalog does not open");
    }
  }
};

Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

// Whether the load owes the user the note on texts beyond the model's last number.
bool HoldsTextsBeyondTheModel(const dz::TTdTexts& texts) {
  for (int t = dz::ProductRecord(texts.ProductIndex).MaxTextNumber + 1; t < dz::kMaxTexts; ++t) {
    const dz::TMessageRecord& message = texts.Items(t).Message;
    if (!message.Lines[0].empty() || !message.Lines[1].empty() || texts.GetPrint(t) ||
        texts.GetAlarm(t)) {
      return true;
    }
  }
  return false;
}

// Loads `file`; checks the messages and the cursor.
bool Load(dz::TTdTexts& texts, dz::test::ScriptedUi& ui, const std::filesystem::path& file) {
  const bool loaded = texts.LoadFromFile(file);
  if (ui.busyDepth != 0) {
    Finding("the busy cursor stayed after a load");
  }
  const bool noted = HoldsTextsBeyondTheModel(texts) || !texts.NotLoaded.empty() ||
                     !texts.ReaderChanges.Empty() || texts.ReaderChanges.readAsUtf8 ||
                     !dz::UndisplayableTexts(texts).empty();
  if (ui.infos.size() != (loaded ? 0U : 1U) + (noted ? 1U : 0U)) {
    Finding("a load showed a wrong number of messages");
  }
  if (texts.Count() > dz::kMaxTexts) {
    Finding("a load left an impossible collection");
  }
  return loaded;
}

std::string SaveAndRead(dz::TTdTexts& texts, const std::filesystem::path& file) {
  if (!texts.SaveToFile(file)) {
    Finding("a loaded collection could not be saved");
  }
  return dz::fuzz::ReadFile(file);
}

void RoundTrip(std::string_view bytes) {
  Fixture& fixture = TheFixture();
  dz::fuzz::WriteFile(fixture.dir.File("in.txt"), bytes);
  // Kept from run to run: every load replaces everything a collection holds.
  static dz::test::ScriptedUi ui;
  static dz::TTdTexts texts{ui, fixture.catalog};
  static dz::test::ScriptedUi ui2;
  static dz::TTdTexts again{ui2, fixture.catalog};
  ui.infos.clear();
  ui2.infos.clear();
  texts.SetProduct(texts.ProductIndex,
                   0); // Clear keeps it, so a run must not inherit the last one's
  again.SetProduct(again.ProductIndex, 0);
  // A refused file leaves the texts as they were: nothing of the last run may count.
  texts.Clear();
  again.Clear();
  if (!Load(texts, ui, fixture.dir.File("in.txt"))) {
    return;
  }
  const std::string saved = SaveAndRead(texts, fixture.dir.File("saved.txt"));
  if (!Load(again, ui2, fixture.dir.File("saved.txt"))) {
    Finding("a file the program saved does not load");
  }
  if (!again.ReaderChanges.Empty()) {
    Finding("the reader changed a file the program saved");
  }
  if (SaveAndRead(again, fixture.dir.File("again.txt")) != saved) {
    Finding("saving what was read from a saved file changes it");
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  RoundTrip(bytes);
  std::swap(TheFixture().catalog, TheFixture().german);
  RoundTrip(bytes);
  std::swap(TheFixture().catalog, TheFixture().german);
  return 0;
}
