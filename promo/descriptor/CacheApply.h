// A downloaded descriptor replaces a feed's cache as one unit, so that a kill at any moment
// leaves the old version or the new one, each with its own pictures. The new pictures are
// written first, beside their files ("<picture>.new"); then a journal ("<settings file>.apply")
// names the descriptor text and what goes where, and only then are the pictures moved into place
// and the descriptor written. A start that finds the journal finishes the work (every step can be
// done twice); one that finds pictures staged without a journal drops them.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "promo/descriptor/CrossPromoDescriptor.h"

namespace engine {
class Log;
}

namespace promo {

class CacheApply {
 public:
  CacheApply(std::filesystem::path dir, const FeedNames& feed)
      : dir_(std::move(dir)), feed_(feed) {}

  // The new picture of entry `index`; false when it cannot be written or would leave the disk
  // with less than engine::kKeepFreeBytes free (the entry then has none).
  bool stage(int index, std::string_view bytes);
  // Entry `index` keeps its cached picture when it has no staged one: the old list had the same
  // app with the same picture address there, so a failed download leaves that picture, not a hole.
  void keep(int index) { kept_.insert(index); }
  // Makes `descriptor_text` (of `count` entries) the cache: staged pictures replace their files,
  // entries without a staged or kept picture lose theirs (never keeping another app's), pictures
  // past the new list go. False, with the cache as it was, when the journal cannot be written.
  bool commit(const std::string& descriptor_text, int count);

  // At start, before the settings file is read: finishes an apply a kill interrupted, or drops
  // the pictures an apply staged before it was killed. Problems go to `log`.
  static void recover(const std::filesystem::path& dir, const FeedNames& feed, engine::Log& log);

  static std::filesystem::path journal_path(const std::filesystem::path& dir,
                                            const FeedNames& feed);
  static std::filesystem::path staged_path(const std::filesystem::path& dir, const FeedNames& feed,
                                           int index);

 private:
  std::filesystem::path dir_;
  const FeedNames& feed_;
  std::set<int> staged_;
  std::set<int> kept_;
};

// Whether entry `index` of `incoming` is the app with the picture `old` had there: its cached
// picture is still the right one (CacheApply::keep).
bool same_picture(const CrossPromoDescriptor* old, const CrossPromoDescriptor& incoming, int index);

}  // namespace promo
