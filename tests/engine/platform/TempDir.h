// File helpers of the platform tests; the directories come from tests/support/TempDir.h.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace engine::testing {

// Platform tests name their directories after the module.
class TempDir : public ::test::TempDir {
 public:
  TempDir() : ::test::TempDir("rw-platform") {}
};

using ::test::read_file;

inline void write_file(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// An executable shell script at `file` that prints `output` (a line) and exits with `status`:
// a stand-in for a desktop tool (xdg-open, xdg-user-dir) on a PATH of the test's own.
inline void write_program(const std::filesystem::path& file, const std::string& output,
                          int status) {
  write_file(file, "#!/bin/sh\n" + (output.empty() ? std::string() : "echo '" + output + "'\n") +
                       "exit " + std::to_string(status) + "\n");
  std::filesystem::permissions(file, std::filesystem::perms::owner_all);
}

}  // namespace engine::testing
