// The formatter takes untrusted format texts. Two modes: a free format with free typed
// arguments must give text of bounded size or FormatError and nothing else; a single
// well-defined placeholder must give exactly what the C library's printf gives.

#include "common/format.h"
#include "fuzz_input.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using dz::FormatArg;
using dz::fuzz::FuzzInput;

// Aborting is what makes the fuzzer keep the input as a finding. FreeFormat passes a bracketed
// remark as the third text, since it has no printf result to show.
[[noreturn]] void Mismatch(const std::string& format, const std::string& ours,
                           const std::string& theirs) {
  std::fprintf(stderr, "format \"%s\": ours \"%s\", printf \"%s\"\n", format.c_str(), ours.c_str(),
               theirs.c_str());
  std::abort();
}

void FreeFormat(FuzzInput& input) {
  const std::string format = input.Field();
  // Up to 7 arguments, their number and types chosen without regard to the format, so missing,
  // surplus and wrongly typed arguments can all occur.
  std::vector<FormatArg> args(input.Byte() % 8);
  std::size_t argBytes = 0;
  for (FormatArg& arg : args) {
    if (input.Byte() % 2 == 0) {
      arg = static_cast<long long>(input.Integer());
    } else {
      arg = input.Field();
      argBytes += std::get<std::string>(arg).size();
    }
  }
  try {
    const std::string text = dz::FormatText(format, args);
    // A placeholder yields at most its field size limit, a prefix and 20 digits, or its
    // string argument.
    const auto placeholders =
        static_cast<std::size_t>(std::count(format.begin(), format.end(), '%'));
    // For the format %5d with a number the bound is 3 + 1 * 1048 + 0 = 1051 bytes. A doubled
    // percent sign counts twice, which only loosens the bound.
    if (text.size() > format.size() + placeholders * (1024 + 24) + argBytes) {
      Mismatch(format, text, "(bounded size)");
    }
  } catch (const dz::FormatError& error) {
    if (error.Format() != format) {
      Mismatch(format, error.Format(), "(the format text in the error)");
    }
  }
}

struct Placeholder {
  std::string flags;
  std::string size; // width and precision
  char conversion = 'd';
};

// Only combinations whose printf result is defined.
Placeholder MakePlaceholder(FuzzInput& input) {
  static constexpr std::string_view kConversions = "diuxXcs";
  Placeholder p;
  p.conversion = kConversions[input.Byte() % kConversions.size()];
  // Each bit asks for one part, and the tests below drop a part that does not suit the conversion.
  // With d, a flag byte of 35 (1 + 2 + 32) and a following byte of 10 give the flags -0 and the
  // width 10: %-010d.
  const std::uint8_t flagBits = input.Byte();
  const bool isSigned = p.conversion == 'd' || p.conversion == 'i';
  const bool isHex = p.conversion == 'x' || p.conversion == 'X';
  const bool isNumber = p.conversion != 'c' && p.conversion != 's';
  if ((flagBits & 1) != 0) {
    p.flags += '-';
  }
  if ((flagBits & 2) != 0 && isNumber) {
    p.flags += '0';
  }
  if ((flagBits & 4) != 0 && isSigned) {
    p.flags += '+';
  }
  if ((flagBits & 8) != 0 && isSigned) {
    p.flags += ' ';
  }
  if ((flagBits & 16) != 0 && isHex) {
    p.flags += '#';
  }
  if ((flagBits & 32) != 0) {
    p.size += std::to_string(input.Byte() % 64);
  }
  if ((flagBits & 64) != 0 && p.conversion != 'c') {
    p.size += '.' + std::to_string(input.Byte() % 64);
  }
  return p;
}

// The value reaches snprintf in its own type, so callers must pass what the conversion expects: an
// int for c, a long long for ll. A negative length, printf's failure, gives an empty text.
std::string Printf(const std::string& format, auto value) {
  std::string out(4096, '\0');
  const int length = std::snprintf(out.data(), out.size(), format.c_str(), value);
  out.resize(length < 0 ? 0 : static_cast<std::size_t>(length));
  return out;
}

void SinglePlaceholder(FuzzInput& input) {
  const Placeholder p = MakePlaceholder(input);
  const std::string ours = "%" + p.flags + p.size + p.conversion;
  if (p.conversion == 's') {
    std::string value = input.Field();
    for (char& c : value) {
      // The mapping gives 0x20 to 0x7E, so byte 0x5F becomes a space. It also removes zero bytes,
      // at which printf would stop while the formatter is given the whole string.
      c = static_cast<char>(0x20 + static_cast<unsigned char>(c) % 0x5F); // printable ASCII
    }
    const std::string text = dz::FormatText(ours, {value});
    const std::string expected = Printf(ours, value.c_str());
    if (text != expected) {
      Mismatch(ours, text, expected);
    }
    return;
  }
  const long long value = input.Integer();
  if (p.conversion == 'c') {
    // Both sides get the value cut to 0 to 255: 0x141 becomes 0x41, the letter A.
    const std::string expected = Printf(ours, static_cast<int>(value & 0xFF));
    const std::string text = dz::FormatText(ours, {value & 0xFF});
    if (text != expected) {
      Mismatch(ours, text, expected);
    }
    return;
  }
  // Only printf needs the ll, to read a long long; the formatter's argument carries its own type.
  const std::string theirs = "%" + p.flags + p.size + "ll" + p.conversion;
  const std::string text = dz::FormatText(ours, {value});
  const std::string expected = Printf(theirs, value);
  if (text != expected) {
    Mismatch(ours, text, expected);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  // A quarter of the first byte's values pick the comparison with printf; the chosen mode reads on
  // from the second byte.
  if (input.Byte() % 4 == 0) {
    SinglePlaceholder(input);
  } else {
    FreeFormat(input);
  }
  return 0;
}
