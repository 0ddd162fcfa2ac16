/*
 * Runs pdftotext through the shell, collects its whole output from a pipe and cuts that into
 * pages.
 */
#include "support/pdf_text.h"

#include <array>
#include <cstdio>

namespace dz::test {

std::vector<std::string> PdfPages(const std::filesystem::path& pdf) {
  const std::string command = "pdftotext -layout '" + pdf.string() + "' - 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return {};
  }
  std::string text;
  std::array<char, 4096> buffer{};
  std::size_t got = 0;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
    text.append(buffer.data(), got);
  }
  // A non-zero exit status throws away the text already read, so a failed run does not pass for a
  // shorter document.
  if (pclose(pipe) != 0) {
    return {};
  }
  // pdftotext ends every page with a form feed.
  std::vector<std::string> pages;
  std::size_t start = 0;
  for (std::size_t feed = text.find('\f'); feed != std::string::npos;
       feed = text.find('\f', start)) {
    pages.push_back(text.substr(start, feed - start));
    // Steps over the feed itself: "a\fb\f" gives "a" and "b", with no empty page at the end.
    start = feed + 1;
  }
  return pages;
}

} // namespace dz::test
