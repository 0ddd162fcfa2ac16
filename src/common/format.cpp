#include "common/format.h"

#include <algorithm>
#include <cstddef>

namespace dz {
namespace {

// Widths and precisions beyond this are no sensible message layout, only a way to make a
// catalog text eat memory.
constexpr int kMaxFieldSize = 1024;

struct Placeholder {
  bool leftAlign = false;
  bool zeroPad = false;
  bool plusSign = false;
  bool spaceSign = false;
  bool alternate = false;
  int width = 0;
  int precision = -1; // -1: none given
  char conversion = '\0';
};

// Good for a single Run: the position and argument index are not reset and the output is moved
// out. It holds views only, so format and arguments must outlive it.
class Formatter {
public:
  Formatter(std::string_view format, std::span<const FormatArg> args)
      : m_format(format), m_args(args) {}

  std::string Run() {
    while (m_pos < m_format.size()) {
      const char c = m_format[m_pos++];
      if (c != '%') {
        m_out += c;
      } else if (Peek() == '%') {
        ++m_pos;
        m_out += '%';
      } else {
        Emit(ParsePlaceholder());
      }
    }
    // An argument left over is a mismatch too: "%s" with two arguments fails.
    if (m_nextArg != m_args.size()) {
      Fail();
    }
    return std::move(m_out);
  }

private:
  [[noreturn]] void Fail() const { throw FormatError(m_format); }

  // Gives '\0' at the end of the text, so the parsing loops need no bounds check of their own.
  [[nodiscard]] char Peek() const { return m_pos < m_format.size() ? m_format[m_pos] : '\0'; }

  Placeholder ParsePlaceholder() {
    Placeholder placeholder;
    for (bool more = true; more;) {
      switch (Peek()) {
      case '-':
        placeholder.leftAlign = true;
        break;
      case '0':
        placeholder.zeroPad = true;
        break;
      case '+':
        placeholder.plusSign = true;
        break;
      case ' ':
        placeholder.spaceSign = true;
        break;
      case '#':
        placeholder.alternate = true;
        break;
      default:
        more = false;
        // Skips the increment below, so the first character that is no flag stays for the width.
        // In "%05d" the 0 is taken here as a flag and 5 becomes the width.
        continue;
      }
      ++m_pos;
    }
    placeholder.width = ParseNumber();
    if (Peek() == '.') {
      ++m_pos;
      // A point without digits means precision 0, not "none given".
      placeholder.precision = ParseNumber();
    }
    // The end of the text gives '\0', which no case below accepts.
    placeholder.conversion = Peek();
    // At the end of the text this steps past it, which does no harm: Emit throws on '\0' before
    // the position is used again.
    ++m_pos;
    return placeholder;
  }

  // Digits only: a '*' would take a field size from the arguments, which no catalog
  // text needs; it then fails as an unknown conversion.
  int ParseNumber() {
    int value = 0;
    while (Peek() >= '0' && Peek() <= '9') {
      value = value * 10 + (Peek() - '0');
      // Tested after each digit, so the value never exceeds 10249 and a long run of digits cannot
      // overflow the int.
      if (value > kMaxFieldSize) {
        Fail();
      }
      ++m_pos;
    }
    return value;
  }

  const FormatArg& NextArg() {
    if (m_nextArg >= m_args.size()) {
      Fail();
    }
    return m_args[m_nextArg++];
  }

  // No conversion between the two argument kinds: a string holding "7" does not satisfy %d, nor
  // does a number satisfy %s.
  long long NextInteger() {
    const auto* value = std::get_if<long long>(&NextArg());
    if (value == nullptr) {
      Fail();
    }
    return *value;
  }

  const std::string& NextString() {
    const auto* value = std::get_if<std::string>(&NextArg());
    if (value == nullptr) {
      Fail();
    }
    return *value;
  }

  void Emit(const Placeholder& placeholder) {
    switch (placeholder.conversion) {
    case 's':
      EmitString(placeholder);
      break;
    case 'c':
      EmitChar(placeholder);
      break;
    case 'd':
    case 'i':
      EmitSigned(placeholder);
      break;
    case 'u':
    case 'x':
    case 'X':
      EmitUnsigned(placeholder);
      break;
    default:
      Fail();
    }
  }

  void EmitString(const Placeholder& placeholder) {
    // Catalog texts and their arguments are UTF-8: sizes count characters, and a
    // precision never cuts one in half.
    const std::string& value = NextString();
    // Each round takes one lead byte and the continuation bytes (10xxxxxx) after it. "Größe" with
    // precision 3 stops at end 4 and characters 3, giving "Grö".
    std::size_t end = 0;
    std::size_t characters = 0;
    while (end < value.size() && (placeholder.precision < 0 ||
                                  characters < static_cast<std::size_t>(placeholder.precision))) {
      ++end;
      while (end < value.size() && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) {
        ++end;
      }
      ++characters;
    }
    Pad(placeholder, {}, value.substr(0, end), characters);
  }

  void EmitChar(const Placeholder& placeholder) {
    const long long value = NextInteger();
    // The value becomes exactly one byte of output, hence the range 0 to 255.
    if (value < 0 || value > 0xFF) {
      Fail();
    }
    const std::string text(1, static_cast<char>(value));
    Pad(placeholder, {}, text, 1);
  }

  void EmitSigned(const Placeholder& placeholder) {
    const long long value = NextInteger();
    // Negating the most negative value would overflow; its magnitude fits unsigned.
    const unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                   : static_cast<unsigned long long>(value);
    std::string_view sign;
    if (value < 0) {
      sign = "-";
    } else if (placeholder.plusSign) {
      // A plus flag wins over a space flag when both are given, as in printf.
      sign = "+";
    } else if (placeholder.spaceSign) {
      sign = " ";
    }
    EmitDigits(placeholder, sign, Digits(magnitude, 10, false));
  }

  void EmitUnsigned(const Placeholder& placeholder) {
    // A negative argument wraps modulo 2^64 for a 64-bit long long: -1 with %x gives sixteen "f".
    const auto value = static_cast<unsigned long long>(NextInteger());
    const bool hex = placeholder.conversion != 'u';
    const bool upper = placeholder.conversion == 'X';
    std::string_view prefix;
    // Zero gets no prefix even with '#', as in printf.
    if (hex && placeholder.alternate && value != 0) {
      prefix = upper ? "0X" : "0x";
    }
    EmitDigits(placeholder, prefix, Digits(value, hex ? 16 : 10, upper));
  }

  static std::string Digits(unsigned long long value, unsigned base, bool upper) {
    const char* symbols = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string digits;
    // The body runs at least once, so zero gives "0" and not an empty text. Digits come out lowest
    // first and are reversed afterwards.
    do {
      digits += symbols[value % base];
      value /= base;
    } while (value != 0);
    std::reverse(digits.begin(), digits.end());
    return digits;
  }

  // Applies the precision (minimum digit count; a zero value with precision 0 prints no
  // digit) and then the width, as printf does.
  void EmitDigits(const Placeholder& placeholder, std::string_view prefix, std::string digits) {
    if (placeholder.precision >= 0) {
      if (digits == "0" && placeholder.precision == 0) {
        digits.clear();
      }
      const auto wanted = static_cast<std::size_t>(placeholder.precision);
      if (digits.size() < wanted) {
        digits.insert(0, wanted - digits.size(), '0');
      }
    }
    const std::size_t used = prefix.size() + digits.size();
    const auto width = static_cast<std::size_t>(placeholder.width);
    // Zeros go between prefix and digits, so they cannot be left to Pad: "%05d" with -42 uses 3
    // characters, gets two zeros and prints "-0042". Left alignment or an explicit precision
    // switches this off, and Pad fills with spaces instead.
    if (placeholder.zeroPad && !placeholder.leftAlign && placeholder.precision < 0 &&
        used < width) {
      digits.insert(0, width - used, '0');
    }
    Pad(placeholder, prefix, digits, prefix.size() + digits.size());
  }

  // The length is passed separately because a UTF-8 body has more bytes than characters: "Größe"
  // is 7 bytes but 5 characters, so "%6s" adds one space.
  void Pad(const Placeholder& placeholder, std::string_view prefix, std::string_view body,
           std::size_t length) {
    const auto width = static_cast<std::size_t>(placeholder.width);
    const std::size_t fill = length < width ? width - length : 0;
    if (!placeholder.leftAlign) {
      m_out.append(fill, ' ');
    }
    m_out += prefix;
    m_out += body;
    if (placeholder.leftAlign) {
      m_out.append(fill, ' ');
    }
  }

  std::string_view m_format;
  std::span<const FormatArg> m_args;
  std::size_t m_pos = 0;
  std::size_t m_nextArg = 0;
  std::string m_out;
};

} // namespace

FormatError::FormatError(std::string_view formatText)
    : std::runtime_error("The format text does not fit its arguments: " + std::string(formatText)),
      m_formatText(formatText) {}

std::string FormatText(std::string_view format, std::span<const FormatArg> args) {
  return Formatter(format, args).Run();
}

std::string FormatText(std::string_view format, std::initializer_list<FormatArg> args) {
  // The span points into the list's own array, which lives until the caller's full expression ends
  // and so outlasts this call.
  return FormatText(format, std::span<const FormatArg>(args.begin(), args.size()));
}

std::string FormatOrRaw(std::string_view format, std::initializer_list<FormatArg> args) {
  try {
    return FormatText(format, args);
  } catch (const FormatError&) {
    // Only a format mismatch is replaced by the raw text; other exceptions, such as a failed
    // allocation, pass through.
    return std::string(format);
  }
}

} // namespace dz
