// LoadError: a file the game reads at start or at a scene load (a scene, the build list, a
// configuration, a script, an asset) cannot be used. It names the file, where in it (a JSON
// pointer, or "line L, column C" for a syntax error) and the problem, on one line, so `--check`
// and the log can print it as it is.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class LoadError : public std::runtime_error {
 public:
  LoadError(std::string file, std::string pointer, std::string problem)
      : std::runtime_error(format(file, pointer, problem)),
        file(std::move(file)),
        pointer(std::move(pointer)),
        problem(std::move(problem)) {}

  std::string file;
  // Empty when the problem concerns the whole file (it cannot be read, it is not an object).
  std::string pointer;
  std::string problem;

 private:
  static std::string format(const std::string& file, const std::string& pointer,
                            const std::string& problem) {
    return pointer.empty() ? file + ": " + problem : file + ": " + pointer + ": " + problem;
  }
};

}  // namespace engine
