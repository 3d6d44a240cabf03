// Addresses that come from a descriptor: a package id becomes part of the store link only
// percent-encoded, and only http and https picture addresses are ever requested.
#pragma once

#include <string>
#include <string_view>

namespace promo {

// Every byte outside the unreserved set (letters, digits, "-._~") as %XX.
std::string percent_encode(std::string_view text);
// The store's app-details link for `package_id`.
std::string store_link(std::string_view package_id);
// Whether `address` is an absolute http:// or https:// address (scheme in any case).
bool is_web_address(std::string_view address);

}  // namespace promo
