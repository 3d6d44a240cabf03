// Every test program runs from the repository, as CTest starts it, so that fixture paths such as
// "tests/fixtures/..." resolve wherever the program itself is started.
#include <filesystem>

namespace {

[[maybe_unused]] const bool kInSourceDir = [] {
  std::filesystem::current_path(RW_SOURCE_DIR);
  return true;
}();

}  // namespace
