// A downloaded promotion descriptor through every feed's parser, as the panels parse what the
// server sent: a descriptor or a logged parse error, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/platform/Log.h"
#include "promo/descriptor/CrossPromoDescriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  engine::Log log;
  log.set_stderr(false);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const promo::FeedNames* feed : {&promo::kSelfCrossPromoFeed, &promo::kMoreAppsFeed,
                                       &promo::kNativeAdsFeed, &promo::kGifFeed}) {
    const auto desc = promo::parse_descriptor(*feed, text, "com.tarnwick.robotworkshop", log);
    if (desc && desc->AppsCount != static_cast<int>(desc->Items.size())) __builtin_trap();
  }
  return 0;
}
