// Reading the state dump in tests: an object record by path, a component record by type, and a
// check that a written screenshot holds a drawn screen rather than one flat colour.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/ImageCodec.h"

namespace test {

template <class Json>
const Json* object_at(const Json& state, const std::string& path) {
  for (const auto& o : state["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

template <class Json>
const Json* component_of(const Json& object, const std::string& type) {
  for (const auto& c : object["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

// How many different colours a sample of the picture's pixels has (at most 500).
inline std::size_t colours_in(const std::filesystem::path& png) {
  std::ifstream in(png, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  auto texture = engine::decode_image(bytes, png.string());
  std::set<uint32_t> seen;
  const auto& px = texture->data();
  for (std::size_t i = 0; i + 3 < px.size() && seen.size() < 500; i += 4 * 97)
    seen.insert(px[i] | px[i + 1] << 8 | px[i + 2] << 16);
  return seen.size();
}

}  // namespace test
