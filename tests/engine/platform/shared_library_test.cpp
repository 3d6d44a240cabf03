// Libraries opened on demand: a missing library or function is an error that names it.
#include "engine/platform/SharedLibrary.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(SharedLibrary, AMissingLibraryIsAnErrorNamingIt) {
  std::string error;
  // Opening reports failure through a null result and the message, so a caller has to test the
  // pointer before using it.
  EXPECT_EQ(SharedLibrary::open("libno-such-library.so.7", error), nullptr);
  EXPECT_NE(error.find("cannot load libno-such-library.so.7"), std::string::npos) << error;
}

TEST(SharedLibrary, FunctionsAreBoundByNameAndAMissingOneIsNamed) {
  std::string error;
  auto libc = SharedLibrary::open("libc.so.6", error);
  ASSERT_NE(libc, nullptr) << error;
  // The pointer takes its exact type from the declaration of strlen, so the bound function can be
  // called with no cast.
  decltype(&std::strlen) length = nullptr;
  ASSERT_TRUE(libc->bind(length, "strlen", error)) << error;
  EXPECT_EQ(length("robot"), 5u);
  int (*missing)() = nullptr;
  EXPECT_FALSE(libc->bind(missing, "no_such_function_here", error));
  EXPECT_EQ(missing, nullptr);
  // Equality, not a search: nothing may be left around the message, and it names both library and
  // function.
  EXPECT_EQ(error, "libc.so.6 has no function no_such_function_here");
}

}  // namespace
}  // namespace engine
