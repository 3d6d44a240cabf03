/*
 * Builds store links from package ids and checks picture addresses before they are requested.
 */
#include "promo/descriptor/PromoLinks.h"

#include <cctype>

#include "ads/config/AssignAdIds_Zel.h"

namespace promo {

std::string percent_encode(std::string_view text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so a byte above 127 gives a table index from 0 to 15 in both halves. A space, 0x20,
  // becomes "%20".
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string store_link(std::string_view package_id) {
  return AssignAdIds_Zel::kStoreDetailsLink + percent_encode(package_id);
}

bool is_web_address(std::string_view address) {
  std::string scheme;
  for (char c : address.substr(0, 8)) scheme += static_cast<char>(std::tolower(c));
  const bool ok = scheme.rfind("http://", 0) == 0 || scheme.rfind("https://", 0) == 0;
  const std::size_t rest = scheme.rfind("https://", 0) == 0 ? 8 : 7;
  return ok && address.size() > rest;
}

}  // namespace promo
