// Names of the cases of parameterised suites. GoogleTest takes letters, digits and underscores
// only; CTest lists what these return, so a name must say the case and never change between
// builds (no printed bytes, no bare row numbers).
#pragma once

#include <cctype>
#include <cmath>
#include <sstream>
#include <string>

namespace test {

// A table row's label as a test name: letters and digits, the rest underscores.
inline std::string case_name(std::string label) {
  for (char& ch : label)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return label;
}

// A number as a name piece: -0.5 is "Minus0_5", 48 is "48", a NaN is "NaN".
inline std::string number_name(double value) {
  if (std::isnan(value)) return "NaN";
  std::ostringstream text;
  text << std::abs(value);
  std::string out = (value < 0 ? "Minus" : "") + text.str();
  for (char& ch : out)
    if (ch == '.' || ch == '+' || ch == '-') ch = '_';
  return out;
}

}  // namespace test
