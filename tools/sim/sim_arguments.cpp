/*
 * Turns the command line into a SimArguments, or throws ArgumentError at the first argument it
 * cannot use. ParseSimArguments splits off any "=value", then hands each option to TakeFlag or
 * TakeValue, which store the result; the small parsers above them check numbers, command codes and
 * model names. A repeated option keeps its last value, and nothing is opened or started here.
 */
#include "sim/sim_arguments.h"

#include <charconv>

namespace dz::sim {
namespace {

constexpr int kMaxCount = 1'000'000;

// Accepts plain decimal digits only, from 0 to `high` inclusive. The end pointer must reach the
// end of the value, so "12x" is refused although 12 was read; a leading space or plus sign and a
// number too large for int fail in from_chars itself.
int ParseCount(std::string_view option, std::string_view value, int high) {
  int number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (value.empty() || error != std::errc() || end != value.data() + value.size() || number < 0 ||
      number > high) {
    throw ArgumentError(std::string(option) + " needs a number from 0 to " + std::to_string(high) +
                        ", not \"" + std::string(value) + "\"");
  }
  return number;
}

// from_chars does not understand a 0x prefix, so it is cut off here and selects base 16. "0x84"
// and "132" both give 132, while "84" is read as decimal 84. A bare "0x" leaves no digits and is
// refused.
std::uint8_t ParseCommandCode(std::string_view value) {
  int code = -1;
  const bool hex = value.starts_with("0x") || value.starts_with("0X");
  const std::string_view digits = hex ? value.substr(2) : value;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
      !IsDisplayCommand(code)) {
    throw ArgumentError("--nak needs a display command code such as 0x84 (0x80, 0x81, 0x83 "
                        "to 0x89), not \"" +
                        std::string(value) + "\"");
  }
  // The cast comes after IsDisplayCommand has accepted the code, so a negative or oversized number
  // is refused rather than wrapped to a byte.
  return static_cast<std::uint8_t>(code);
}

DisplayModel ParseModel(std::string_view name) {
  const std::optional<DisplayModel> model = ModelNamed(name);
  if (!model) {
    throw ArgumentError("unknown display model \"" + std::string(name) +
                        "\"; known models: " + KnownDesignations());
  }
  return *model;
}

// This list and the branches of TakeValue must name the same options: one listed only here would
// have its value dropped without an error, and one missing here would be reported as unknown.
bool IsValueOption(std::string_view option) {
  for (const std::string_view name :
       {"--model", "--load", "--texts", "--save", "--link", "--nak", "--nak-text", "--bad-identify",
        "--drop-after", "--line-rate"}) {
    if (option == name) {
      return true;
    }
  }
  return false;
}

// Applies one of the options that IsValueOption names.
void TakeValue(std::string_view option, std::string_view value, SimArguments& args) {
  if (option == "--model") {
    args.model = ParseModel(value);
  } else if (option == "--load") {
    args.loadFile = std::filesystem::path(value);
  } else if (option == "--texts") {
    args.textsFile = std::filesystem::path(value);
  } else if (option == "--save") {
    args.saveFile = std::filesystem::path(value);
  } else if (option == "--link") {
    args.linkPath = std::filesystem::path(value);
  } else if (option == "--nak") {
    args.faults.nakCommand = ParseCommandCode(value);
  } else if (option == "--nak-text") {
    args.faults.nakText = ParseCount(option, value, 999);
  } else if (option == "--bad-identify") {
    args.faults.badIdentifyReplies = ParseCount(option, value, kMaxCount);
  } else if (option == "--line-rate") {
    // ParseCount has already refused negative numbers, so the conversion to unsigned keeps the
    // value.
    args.lineRate = static_cast<unsigned>(ParseCount(option, value, 115200));
  } else if (option == "--drop-after") {
    args.faults.dropAfterTexts = ParseCount(option, value, kMaxCount);
  }
}

// Applies one option without a value; false when `option` is not one of them.
bool TakeFlag(std::string_view option, SimArguments& args) {
  if (option == "--pace") {
    args.pace = true;
  } else if (option == "--silent") {
    args.faults.silent = true;
  } else if (option == "--wrong-text-number") {
    args.faults.wrongTextNumber = true;
  } else if (option == "--stray-byte") {
    args.faults.strayByte = true;
  } else if (option == "--until-stdin-eof") {
    args.untilStdinEof = true;
  } else if (option == "--help" || option == "-h") {
    args.help = true;
  } else if (option == "--version") {
    args.version = true;
  } else {
    return false;
  }
  return true;
}

} // namespace

SimArguments ParseSimArguments(std::span<const std::string_view> arguments) {
  SimArguments args;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view option = arguments[i];
    std::optional<std::string_view> value;
    const std::size_t equals = option.find('=');
    // Only the first "=" splits, so --save=a=b names the file "a=b". Without the leading "--" an
    // argument stays whole, which makes "-h=1" an unknown option.
    if (option.starts_with("--") && equals != std::string_view::npos) {
      value = option.substr(equals + 1);
      option = option.substr(0, equals);
    }
    const bool takesValue = IsValueOption(option);
    // A flag is tried only when no value was attached, so --pace=1 changes nothing in `args` and
    // ends in the unknown option error below, quoted as it was typed.
    if (!value && !takesValue && TakeFlag(option, args)) {
      continue;
    }
    if (!takesValue) {
      throw ArgumentError("unknown option \"" + std::string(arguments[i]) + "\"; see --help");
    }
    // Guards the read of the next argument below. An attached but empty value, as in --load=,
    // counts as given and passes this check.
    if (!value && i + 1 == arguments.size()) {
      throw ArgumentError(std::string(option) + " needs a value; see --help");
    }
    // The increment also makes the loop skip the value it takes. That argument is used whatever it
    // looks like: after --save, "--pace" is a file name.
    TakeValue(option, value ? *value : arguments[++i], args);
  }
  // Checked after the loop so that the order of the two options does not matter. It applies even
  // when --help was given, since parsing does not stop there.
  if (args.loadFile && args.textsFile) {
    throw ArgumentError("--load and --texts both give the display's memory; use one of them");
  }
  return args;
}

// The model names come from the same call as in ParseModel's error, so both lists agree. Defaults
// and option names are plain text here and must be kept in step with the parser by hand.
std::string SimUsage() {
  return "usage: dizazuz-sim [options]\n"
         "Plays one text display on a pseudo-terminal; prints the device on its first line.\n"
         "\n"
         "Options:\n"
         "  --model NAME         the display model (default VEK-70); known models:\n"
         "                       " +
         KnownDesignations() +
         "\n"
         "  --load FILE          start with the memory saved in FILE\n"
         "  --texts FILE         start holding the texts of FILE, a text file or a .csv\n"
         "                       file of the editor, as if the editor had written it\n"
         "  --save FILE          save the memory to FILE when ending\n"
         "  --link PATH          also make PATH a symbolic link to the device\n"
         "  --pace               answer at the speed of a 1200 baud line\n"
         "  --line-rate BAUD     ignore what arrives while the device is set to another rate\n"
         "  --until-stdin-eof    also end when standard input ends\n"
         "  -h, --help           print this help and exit\n"
         "  --version            print the version and exit\n"
         "\n"
         "Faults:\n"
         "  --silent             never answer\n"
         "  --nak CODE           refuse every frame with this command code (e.g. 0x84)\n"
         "  --nak-text N         refuse writing and reading text N\n"
         "  --wrong-text-number  answer a text read with the next text's number\n"
         "  --bad-identify N     send N malformed identification replies first\n"
         "  --drop-after N       close the line at the first text command after N texts\n"
         "  --stray-byte         lay one byte of noise on the line before any request\n";
}

} // namespace dz::sim
