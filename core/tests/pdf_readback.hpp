#pragma once

// Reads the PDF writer's output back with real tools (qpdf, poppler's
// pdftotext), so the tests check what a viewer or printer sees.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

extern char** environ;

namespace ledrimo::pdf::testing {

inline constexpr double kPtPerMm = 72.0 / 25.4;

// A private folder (mode 0700) removed with its contents.
class TempFolder {
 public:
  TempFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/ledrimo-pdf-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::system_error(errno, std::generic_category(), "mkdtemp");
    }
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Creates the file exclusively (no link followed, nothing overwritten),
  // mode 0600, and returns its path.
  std::string write(std::string_view name, const std::vector<uint8_t>& bytes) const {
    const std::string target = path_ + "/" + std::string(name);
    const int fd =
        ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "open " + target);
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        ::close(fd);
        throw std::system_error(errno, std::generic_category(), "write " + target);
      }
      done += static_cast<size_t>(n);
    }
    ::close(fd);
    return target;
  }

 private:
  std::string path_;
};

struct ProgramRun {
  int exitCode = -1;
  std::string output;  // standard output and standard error together
};

// Runs a program from PATH with an argument list (no shell) and collects its output.
inline ProgramRun runProgram(const std::vector<std::string>& arguments) {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  if (spawned != 0) {
    ::close(pipeEnds[0]);
    throw std::system_error(spawned, std::generic_category(), "posix_spawnp " + arguments[0]);
  }
  ProgramRun run;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    run.output.append(buffer, static_cast<size_t>(n));
  }
  ::close(pipeEnds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// qpdf --check on the bytes written to a file.
inline ProgramRun qpdfCheck(const std::vector<uint8_t>& pdf) {
  TempFolder folder;
  return runProgram({"qpdf", "--check", folder.write("check.pdf", pdf)});
}

// A word as pdftotext -bbox reports it, in millimetres from the page's
// top-left corner. Poppler spans a horizontal word's box from the font's
// ascender to its descender around the baseline; xMin is the first glyph's origin.
struct Word {
  std::string text;
  double xMin, yMin, xMax, yMax;
};

namespace detail {

inline double attribute(std::string_view tag, std::string_view name) {
  const std::string key = " " + std::string(name) + "=\"";
  const size_t start = tag.find(key);
  if (start == std::string_view::npos) throw std::runtime_error("no " + key + " in " + std::string(tag));
  const char* first = tag.data() + start + key.size();
  double value = 0;
  // from_chars ignores the locale, which some tests switch.
  const auto [end, error] = std::from_chars(first, tag.data() + tag.size(), value);
  if (error != std::errc()) throw std::runtime_error("bad number in " + std::string(tag));
  return value;
}

inline std::string unescapeHtml(std::string_view text) {
  static constexpr std::pair<std::string_view, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string plain;
  for (size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& [entity, character] : kEntities) {
      if (text.substr(i, entity.size()) == entity) {
        plain += character;
        i += entity.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) plain += text[i++];
  }
  return plain;
}

}  // namespace detail

// The words of the page in pdftotext's reading order.
inline std::vector<Word> readWords(const std::vector<uint8_t>& pdf) {
  TempFolder folder;
  const ProgramRun run = runProgram({"pdftotext", "-bbox", folder.write("read.pdf", pdf), "-"});
  if (run.exitCode != 0) throw std::runtime_error("pdftotext failed: " + run.output);
  std::vector<Word> words;
  const std::string_view html = run.output;
  for (size_t open = html.find("<word "); open != std::string_view::npos;
       open = html.find("<word ", open + 1)) {
    const size_t tagEnd = html.find('>', open);
    const size_t close = html.find("</word>", tagEnd);
    const std::string_view tag = html.substr(open, tagEnd - open);
    words.push_back({detail::unescapeHtml(html.substr(tagEnd + 1, close - tagEnd - 1)),
                     detail::attribute(tag, "xMin") / kPtPerMm,
                     detail::attribute(tag, "yMin") / kPtPerMm,
                     detail::attribute(tag, "xMax") / kPtPerMm,
                     detail::attribute(tag, "yMax") / kPtPerMm});
  }
  return words;
}

// The page's content stream as written (the writer does not compress it).
inline std::string contentStream(const std::vector<uint8_t>& pdf) {
  const std::string_view file(reinterpret_cast<const char*>(pdf.data()), pdf.size());
  const size_t start = file.find("stream\n");
  const size_t end = file.find("\nendstream");
  if (start == std::string_view::npos || end == std::string_view::npos) return {};
  return std::string(file.substr(start + 7, end - start - 7));
}

inline std::string asText(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace ledrimo::pdf::testing
