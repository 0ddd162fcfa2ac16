/*
 * Passes everything written on to the target stream while copying its first non-empty line, which
 * First() gives without the tool's lead.
 */
#include "cli/first_error_line.h"

namespace dz::cli {

std::string FirstErrorLine::First() const {
  constexpr std::string_view kLead = "dizazuz-cli: ";
  return m_first.starts_with(kLead) ? m_first.substr(kLead.size()) : m_first;
}

FirstErrorLine::int_type FirstErrorLine::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) {
    return traits_type::not_eof(c);
  }
  const char ch = traits_type::to_char_type(c);
  xsputn(&ch, 1);
  return c;
}

std::streamsize FirstErrorLine::xsputn(const char* s, std::streamsize n) {
  // Copying ends with the first complete line, but the whole chunk still goes to the target below.
  for (std::streamsize i = 0; i < n && !m_complete; ++i) {
    if (s[i] == '\n') {
      m_complete = !m_first.empty(); // an empty line says nothing
    } else {
      m_first += s[i];
    }
  }
  m_target.write(s, n);
  return n;
}

int FirstErrorLine::sync() {
  m_target.flush();
  return 0;
}

} // namespace dz::cli
