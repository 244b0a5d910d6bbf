#pragma once
// A test's process under a desktop language that writes numbers with a
// decimal comma (German), the way a technician's desktop may be set. The
// system's own de_DE.UTF-8 is used where it is installed; otherwise the
// locale is made once with localedef (package locales) in the build folder
// and found through LOCPATH.
#include <stdlib.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

class CommaDecimalLocale {
 public:
  static constexpr const char* kName = "de_DE.UTF-8";

  CommaDecimalLocale() : m_previous(std::setlocale(LC_ALL, nullptr)) {
    if (!std::setlocale(LC_ALL, kName)) {
      makeInBuildFolder();
      if (!std::setlocale(LC_ALL, kName)) {
        m_why = std::string("no ") + kName + " locale, and localedef could not make one in " + ZELVANE_TEST_LOCALE_DIR +
                " (scripts/install-deps.sh installs the locales package it needs)";
        return;
      }
    }
    const std::lconv* conv = std::localeconv();
    if (!conv || std::strcmp(conv->decimal_point, ",") != 0) m_why = std::string(kName) + " has no decimal comma";
  }
  ~CommaDecimalLocale() { std::setlocale(LC_ALL, m_previous.c_str()); }
  CommaDecimalLocale(const CommaDecimalLocale&) = delete;
  CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

  bool active() const { return m_why.empty(); }
  const std::string& why() const { return m_why; }

 private:
  static void makeInBuildFolder() {
    namespace fs = std::filesystem;
    const fs::path folder = ZELVANE_TEST_LOCALE_DIR;
    const fs::path made = folder / kName;
    std::error_code ec;
    if (!fs::exists(made / "LC_NUMERIC", ec)) {
      fs::create_directories(folder, ec);
      // Made in a folder of its own and renamed into place: tests running side
      // by side never read a half-made locale.
      std::string scratch = (folder / "making.XXXXXX").string();
      if (::mkdtemp(scratch.data())) {
        const fs::path part = fs::path(scratch) / kName;
        const std::string command = "localedef -i de_DE -f UTF-8 '" + part.string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) >= 0) fs::rename(part, made, ec);  // another test may have been first
        fs::remove_all(scratch, ec);
      }
    }
    ::setenv("LOCPATH", folder.c_str(), 1);
  }

  std::string m_previous;
  std::string m_why;
};
