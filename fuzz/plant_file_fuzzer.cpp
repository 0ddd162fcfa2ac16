// The plant file on arbitrary bytes. Whatever the bytes, the reader either refuses them
// with a message and no display, or gives displays that each have a name, a port and a
// texts file, under names that differ in more than letter case.

#include "common/strings.h"
#include "fuzz_files.h"
#include "language/national_strings.h"
#include "texts/plant_file.h"

#include <set>

namespace {

using dz::fuzz::Finding;

struct Fixture {
  dz::NationalStringList catalog;
  dz::fuzz::ScratchDir scratch;

  Fixture() {
    if (catalog.Open("English", dz::fuzz::ShippedCatalog()) != dz::CatalogStatus::Ok) {
      Finding("the shipped catalog does not open");
    }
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
  const std::filesystem::path file = fixture.scratch.File("plant.csv");
  dz::fuzz::WriteFile(file, bytes);
  const dz::PlantReading plant = dz::ReadPlantFile(file, fixture.catalog);
  if (!plant.failure.empty()) {
    if (!plant.displays.empty()) {
      Finding("a refused plant still gave displays");
    }
    return 0;
  }
  if (plant.displays.empty()) {
    Finding("a plant taken without a display");
  }
  std::set<std::string> names;
  for (const dz::PlantDisplay& display : plant.displays) {
    if (display.name.empty() || display.port.empty() || display.texts.empty()) {
      Finding("a display taken without its name, port or texts");
    }
    if (!names.insert(dz::UpperCaseAscii(display.name)).second) {
      Finding("two displays taken under one name");
    }
  }
  return 0;
}
