#pragma once

// An error stream that passes everything on and keeps its first line: the reason a
// failed port's result gives, whoever printed it (the protocol, the message services).

#include <ostream>
#include <streambuf>
#include <string>

namespace dz::cli {

class FirstErrorLine : public std::streambuf {
public:
  explicit FirstErrorLine(std::ostream& target) : m_target(target) {}

  std::ostream& Target() const { return m_target; }
  // The first complete line, without the tool's "dizazuz-cli: " lead.
  std::string First() const;
  // What was said so far is no error: the next line is kept instead.
  void ForgetFirst() {
    m_first.clear();
    m_complete = false;
  }

protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

private:
  std::ostream& m_target;
  std::string m_first;
  bool m_complete = false;
};

} // namespace dz::cli
