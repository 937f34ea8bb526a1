#pragma once

// Runs the PDF tools users' viewers are built on (poppler's pdfinfo and pdftotext, qpdf) on bytes
// a test made.

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace zelto::testing {

// What `command` prints on its standard output.
inline std::string runTool(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return output;
  }
  char buffer[4096];
  std::size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    output.append(buffer, n);
  }
  pclose(pipe);
  return output;
}

inline bool hasPdfTools() {
  return std::system(
             "command -v pdftotext >/dev/null 2>&1 && command -v pdfinfo >/dev/null 2>&1 && "
             "command -v qpdf >/dev/null 2>&1") == 0;
}

// The reports of the three tools on one document.
struct PdfReport {
  std::string info;   // pdfinfo
  std::string check;  // qpdf --check, followed by "status=" and its exit status
  std::string text;   // pdftotext -raw

  bool checksClean() const { return check.find("status=0") != std::string::npos; }
};

inline PdfReport inspectPdf(const std::string& bytes) {
  static std::atomic<int> serial = 0;
  const std::filesystem::path file = std::filesystem::temp_directory_path() / ("zelto-pdf-" + std::to_string(getpid()) +
                                                                               "-" + std::to_string(serial++) + ".pdf");
  std::ofstream(file, std::ios::binary) << bytes;
  const std::string quoted = "'" + file.string() + "'";
  PdfReport report{runTool("pdfinfo " + quoted + " 2>&1"), runTool("qpdf --check " + quoted + " 2>&1; echo status=$?"),
                   runTool("pdftotext -raw " + quoted + " - 2>/dev/null")};
  std::filesystem::remove(file);
  return report;
}

}  // namespace zelto::testing
