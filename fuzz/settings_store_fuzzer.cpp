// The settings store on an arbitrary file, followed by one write. The layout of an
// input: one byte choosing the value written and its type, the value as a field, then the
// file's contents.
// - Reading never fails on a readable file, whatever it holds.
// - A written value reads back from the file, in its type.
// - A write changes that value only: every value that read before reads the same after.
// - A string with a line break is refused and leaves the file as it was.

#include "fuzz_files.h"
#include "fuzz_input.h"
#include "platform/settings_store.h"

#include <array>
#include <optional>

namespace {

using dz::fuzz::Finding;

constexpr std::array<std::string_view, 5> kNames = {dz::setting::kAutoLoadLastUsedFile,
                                                    dz::setting::kComPort, dz::setting::kLanguage,
                                                    dz::setting::kProductType, "Odd \"name\\"};

struct Values {
  std::array<std::optional<std::int32_t>, kNames.size()> integers;
  std::array<std::optional<std::string>, kNames.size()> strings;
};

Values ReadValues(const dz::TnRegistry& store) {
  Values values;
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    values.integers[i] = store.ReadInteger(kNames[i]);
    values.strings[i] = store.ReadString(kNames[i]);
  }
  return values;
}

bool HasLineBreak(std::string_view value) {
  return value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static dz::fuzz::ScratchDir dir;
  dz::fuzz::FuzzInput input(data, size);
  const std::uint8_t choice = input.Byte();
  const std::string value = input.Field();
  const auto file = dir.File("DIZAZUZ32.reg");
  dz::fuzz::WriteFile(file, input.Rest());

  dz::TnRegistry store(file);
  const Values before = ReadValues(store);
  const std::size_t written = choice % kNames.size();
  const bool asInteger = (choice & 0x80) != 0;
  const std::int32_t number = static_cast<std::int32_t>(std::hash<std::string>{}(value));
  try {
    if (asInteger) {
      store.WriteInteger(kNames[written], number);
    } else {
      store.WriteString(kNames[written], value);
    }
  } catch (const dz::SettingsError&) {
    if (asInteger || !HasLineBreak(value)) {
      Finding("a write failed on a writable file");
    }
    if (dz::fuzz::ReadFile(file) != input.Rest()) {
      Finding("a refused write changed the file");
    }
    return 0;
  }
  if (!asInteger && HasLineBreak(value)) {
    Finding("a value with a line break was written");
  }
  const Values after = ReadValues(dz::TnRegistry(file));
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (i == written) {
      const bool readsBack = asInteger ? after.integers[i] == number : after.strings[i] == value;
      if (!readsBack) {
        Finding("a written value does not read back");
      }
    } else if ((before.integers[i] && before.integers[i] != after.integers[i]) ||
               (before.strings[i] && before.strings[i] != after.strings[i])) {
      Finding("writing one value changed another");
    }
  }
  return 0;
}
