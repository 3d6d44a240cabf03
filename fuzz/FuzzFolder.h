// A folder of the fuzzer's own for targets that read files: made at the first input, removed when
// the fuzzer exits (the destructor of a function's static runs at exit), so none is left behind.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

struct FuzzFolder {
  std::filesystem::path dir;
  explicit FuzzFolder(const std::string& name)
      : dir(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(dir);
  }
  ~FuzzFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  FuzzFolder(const FuzzFolder&) = delete;
  FuzzFolder& operator=(const FuzzFolder&) = delete;
};
