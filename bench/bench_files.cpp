// The text file: loading and saving a full 200-text file against reading and writing its
// bytes alone, and loading hostile files of 1, 10 and 100 MB, whose time per MB must stay
// the same as they grow (the reader works line by line in constant memory).
//
//   bench_files [FOLDER]   (FOLDER for the scratch files; default: the temporary folder)

#include "bench_timing.h"

#include "language/national_strings.h"
#include "support/scripted_ui.h"
#include "texts/product_catalog.h"
#include "texts/td_texts.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace dz;
using bench::MedianSeconds;
using bench::Report;

constexpr std::uint8_t kProduct = 6; // VEK-71: 200 texts

// Copies the whole file into one string, in binary so the line ends stay as stored. FullFile uses
// it twice: as the load's baseline and as the bytes for the raw save. A missing or empty file
// gives an empty string.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// What a safe save needs at the least: the bytes into a new file, flushed, renamed.
void WriteBytesSafely(const fs::path& file, const std::string& bytes) {
  // The temporary file sits beside its target, so the rename stays inside one folder and replaces
  // the old file in a single step.
  const fs::path temporary = file.string() + ".new";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // The tests stop at the first failure, so nothing is written to a bad descriptor. A short write
  // counts as a failure too, and the flush precedes the rename so that the final name never stands
  // for unflushed bytes.
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
      ::fsync(fd) != 0) {
    std::perror("writing the baseline file");
    std::exit(1);
  }
  ::close(fd);
  fs::rename(temporary, file);
}

void FillCollection(TTdTexts& texts) {
  texts.SetProduct(kProduct, ProductRecord(kProduct).LineWidth);
  for (int t = 0; t < kMaxTexts; ++t) {
    texts.AddText("Tank " + std::to_string(t) + " level #1#2#3 %\r" + "at ^1^2:^3^4 on ^5^6.^7^8.");
    // The two marks overlap in a pattern of six: text 0 gets both, 1 neither, 2 print only, 3
    // alarm only, 4 print only, 5 neither.
    texts.SetPrint(t, t % 2 == 0);
    texts.SetAlarm(t, t % 3 == 0);
  }
}

void FullFile(const fs::path& folder, const NationalStringList& catalog) {
  test::ScriptedUi ui;
  TTdTexts texts{ui, catalog};
  FillCollection(texts);
  const fs::path file = folder / "full.txt";
  if (!texts.SaveToFile(file)) {
    std::fprintf(stderr, "cannot save into %s\n", folder.c_str());
    std::exit(1);
  }
  const std::string bytes = ReadBytes(file);
  std::printf("Full file: 200 texts of VEK-71, %zu bytes\n", bytes.size());

  const double load = MedianSeconds([&] { texts.LoadFromFile(file); }, 50);
  const double read = MedianSeconds([&] { (void)ReadBytes(file); }, 50);
  Report("load (LoadFromFile)", load, "reading its bytes", read);
  const double save = MedianSeconds([&] { texts.SaveToFile(folder / "saved.txt"); }, 10);
  const double write = MedianSeconds([&] { WriteBytesSafely(folder / "raw.txt", bytes); }, 10);
  Report("save (SaveToFile)", save, "writing its bytes, fsync, rename", write);
}

// ---- hostile files ------------------------------------------------------------------

struct Shape {
  const char* name;
  std::string (*chunk)(); // repeated to the size
};

std::string OneLine() {
  return std::string(1 << 16, 'x');
} // never a line end
// Whole lines are added until the chunk reaches 65536 bytes, so copies join at a line end. A line
// has 66 bytes, which makes 993 lines or 65538 bytes.
std::string HeaderLines() {
  std::string lines;
  while (lines.size() < (1 << 16)) {
    lines += "PRODUCT TYPE = VEK-72  TEXT DISPLAY FONT = 3  LIGHT LEVEL = 2  x\r\n";
  }
  return lines;
}
std::string SkippedGroups() {
  std::string lines;
  while (lines.size() < (1 << 16)) {
    lines += "-- --- -------------\r\n#A#B#C#D#E#F^1^2^3^4^5\r\n\x86\x94\x81 second line\r\n";
  }
  return lines;
}

// Builds the chunk once and repeats it up to exactly the wanted size, cutting the last copy. For 1
// MB of header lines, 15 copies of 65538 bytes fill 983070 and the last write takes the remaining
// 65506, so the file ends in the middle of a line.
void WriteHostile(const fs::path& file, const Shape& shape, std::size_t megabytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  const std::string chunk = shape.chunk();
  const std::size_t total = megabytes << 20;
  for (std::size_t written = 0; written < total; written += chunk.size()) {
    out.write(chunk.data(), static_cast<std::streamsize>(std::min(chunk.size(), total - written)));
  }
}

// Reading the file's bytes and nothing else, in the loader's chunk size: the least any
// load costs, without holding the file in memory.
void ReadThrough(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  static char chunk[64 * 1024];
  while (fd >= 0 && ::read(fd, chunk, sizeof chunk) > 0) {
  }
  ::close(fd);
}

// On Linux ru_maxrss is in kilobytes and is a high-water mark that never falls, so a figure in the
// table can come from an earlier, larger load.
long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void HostileFiles(const fs::path& folder, const NationalStringList& catalog) {
  static constexpr Shape kShapes[] = {{"one endless line", OneLine},
                                      {"header lines only", HeaderLines},
                                      {"groups without numbers", SkippedGroups}};
  std::printf(
      "\nHostile files: load time per MB, against 1 MB (linear growth gives 1.00) and against\n"
      "reading the bytes alone; the peak memory of the whole run so far\n");
  for (const Shape& shape : kShapes) {
    double perMbAt1 = 0;
    // The sizes must start at 1, because that pass sets the value the others are divided by.
    for (const std::size_t megabytes : {1, 10, 100}) {
      const fs::path file = folder / "hostile.txt";
      WriteHostile(file, shape, megabytes);
      test::ScriptedUi ui;
      TTdTexts texts{ui, catalog};
      const int rounds = megabytes == 100 ? 3 : 5;
      const double load = MedianSeconds([&] { texts.LoadFromFile(file); }, 1, rounds);
      const double read = MedianSeconds([&] { ReadThrough(file); }, 1, rounds);
      const double perMb = load / static_cast<double>(megabytes);
      // For example 0.02 s for 1 MB and 0.2 s for 10 MB are both 0.02 s per MB, ratio 1.00; a load
      // that grew with the square would take 2 s for 10 MB, ratio 10.00.
      perMbAt1 = megabytes == 1 ? perMb : perMbAt1;
      std::printf("%-24s %4zu MB   %10s per MB   ratio to 1 MB %5.2f   ratio to reading %6.2f   "
                  "peak %ld kB\n",
                  shape.name, megabytes, bench::Milliseconds(perMb).c_str(), perMb / perMbAt1,
                  load / read, PeakKilobytes());
      fs::remove(file);
    }
  }
}

} // namespace

int main(int argc, char** argv) {
  const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
  NationalStringList catalog;
  if (catalog.Open("English", DefaultCatalogPath()) != CatalogStatus::Ok) {
    std::fprintf(stderr, "no message file beside the program\n");
    return 1;
  }
  // The scratch files get a folder of their own, so the removal at the end leaves the rest of
  // FOLDER alone.
  const fs::path scratch = folder / "dizazuz-bench";
  fs::create_directories(scratch);
  FullFile(scratch, catalog);
  HostileFiles(scratch, catalog);
  fs::remove_all(scratch);
  return 0;
}
