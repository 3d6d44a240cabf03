// The journal is JSON: {"descriptor": text, "install": [indexes], "remove": [indexes]}. It holds
// indexes, never paths, so a changed file can only name this feed's own pictures.
#include "promo/descriptor/CacheApply.h"

#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/DiskSpace.h"
#include "engine/platform/FileRead.h"
#include "engine/platform/JsonText.h"
#include "engine/platform/Log.h"
#include "promo/descriptor/FeedCache.h"

namespace promo {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kJournalSuffix = ".apply";
constexpr const char* kStagedSuffix = ".new";
// A descriptor is at most 1 MB as downloaded; escaped inside the journal it may grow.
constexpr std::uintmax_t kMaxJournalBytes = 8u << 20;

// The index of a picture file name of `feed` followed by `suffix`, or -1.
int picture_index(const std::string& name, const FeedNames& feed, const std::string& suffix) {
  const std::string prefix = feed.picture_prefix;
  const std::string tail = std::string(feed.picture_ext) + suffix;
  if (name.size() <= prefix.size() + tail.size() || name.rfind(prefix, 0) != 0 ||
      !name.ends_with(tail))
    return -1;
  const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - tail.size());
  if (digits.empty() || digits.size() > 6 || (digits.size() > 1 && digits[0] == '0')) return -1;
  for (char c : digits)
    if (c < '0' || c > '9') return -1;
  return std::stoi(digits);
}

// Indexes of this feed's picture files (with `suffix`: staged ones) in `dir`.
std::vector<int> pictures_in(const fs::path& dir, const FeedNames& feed,
                             const std::string& suffix) {
  std::vector<int> out;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const int index = picture_index(it->path().filename().string(), feed, suffix);
    if (index >= 0) out.push_back(index);
  }
  return out;
}

// Every step may already have been done by a run that was killed after it.
bool roll_forward(const fs::path& dir, const FeedNames& feed, const json& journal,
                  std::string& problem) {
  std::error_code ec;
  for (const json& i : journal.at("install")) {
    const int index = i.get<int>();
    const fs::path staged = CacheApply::staged_path(dir, feed, index);
    if (!fs::exists(fs::symlink_status(staged, ec))) continue;
    if (std::rename(staged.c_str(), picture_path(dir, feed, index).c_str()) != 0) {
      problem = "cannot move " + staged.string() + " into place";
      return false;
    }
  }
  for (const json& i : journal.at("remove")) {
    const int index = i.get<int>();
    fs::remove(picture_path(dir, feed, index), ec);
    fs::remove(CacheApply::staged_path(dir, feed, index), ec);
  }
  const std::string settings = settings_path(dir, feed);
  if (!write_text_file(settings, journal.at("descriptor").get<std::string>())) {
    problem = "cannot write " + settings;
    return false;
  }
  if (!fs::remove(CacheApply::journal_path(dir, feed), ec) || ec) {
    problem = "cannot remove " + CacheApply::journal_path(dir, feed).string();
    return false;
  }
  return true;
}

}  // namespace

fs::path CacheApply::journal_path(const fs::path& dir, const FeedNames& feed) {
  return settings_path(dir, feed) + kJournalSuffix;
}

fs::path CacheApply::staged_path(const fs::path& dir, const FeedNames& feed, int index) {
  return picture_path(dir, feed, index) + kStagedSuffix;
}

bool CacheApply::stage(int index, std::string_view bytes) {
  // Pictures are a cache: they never take the room the player's own data needs.
  if (!engine::cache_may_write(dir_, bytes.size()) ||
      !engine::write_file_atomic(staged_path(dir_, feed_, index), bytes))
    return false;
  staged_.insert(index);
  return true;
}

bool CacheApply::commit(const std::string& descriptor_text, int count) {
  json install = json::array(), remove = json::array();
  for (int i = 0; i < count; ++i) {
    if (staged_.count(i))
      install.push_back(i);
    else if (!kept_.count(i))
      remove.push_back(i);
  }
  for (int i : pictures_in(dir_, feed_, "")) {
    if (i >= count) remove.push_back(i);
  }
  for (int i : staged_) {
    if (i >= count) remove.push_back(i);
  }
  const json journal{{"descriptor", descriptor_text}, {"install", install}, {"remove", remove}};
  // The commit point: before it the old version stands, after it the new one will.
  if (!engine::write_file_atomic(journal_path(dir_, feed_), journal.dump())) {
    std::error_code ec;
    for (int i : staged_) fs::remove(staged_path(dir_, feed_, i), ec);
    return false;
  }
  std::string problem;
  // A step that fails now is done again at the next start, which finds the journal.
  roll_forward(dir_, feed_, journal, problem);
  return true;
}

void CacheApply::recover(const fs::path& dir, const FeedNames& feed, engine::Log& log) {
  const fs::path journal_file = journal_path(dir, feed);
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(journal_file, ec))) {
    for (int i : pictures_in(dir, feed, kStagedSuffix)) fs::remove(staged_path(dir, feed, i), ec);
    return;
  }
  std::string problem;
  try {
    const json journal =
        engine::parse_json_document(engine::read_regular_file(journal_file, kMaxJournalBytes));
    if (!journal.is_object() || !journal.contains("descriptor") ||
        !journal["descriptor"].is_string() || !journal.contains("install") ||
        !journal["install"].is_array() || !journal.contains("remove") ||
        !journal["remove"].is_array())
      throw std::runtime_error("not an apply journal");
    for (const char* list : {"install", "remove"})
      for (const json& i : journal[list])
        if (!i.is_number_integer() || i.get<int64_t>() < 0 || i.get<int64_t>() > 999999)
          throw std::runtime_error("not an apply journal");
    if (roll_forward(dir, feed, journal, problem)) {
      log.info(std::string(feed.prefix) + ": finished applying the descriptor an earlier run " +
               "was stopped in");
      return;
    }
  } catch (const std::runtime_error& e) {
    // The journal is written whole or not at all; one that does not read was not ours.
    log.warning(std::string(feed.prefix) + ": " + journal_file.string() + " is unreadable (" +
                e.what() + "); the cache stays as it was");
    fs::remove(journal_file, ec);
    for (int i : pictures_in(dir, feed, kStagedSuffix)) fs::remove(staged_path(dir, feed, i), ec);
    return;
  }
  log.warning(std::string(feed.prefix) + ": could not finish an interrupted update (" + problem +
              "); trying again at the next start");
}

bool same_picture(const CrossPromoDescriptor* old, const CrossPromoDescriptor& incoming,
                  int index) {
  if (!old || index < 0 || index >= static_cast<int>(old->Items.size()) ||
      index >= static_cast<int>(incoming.Items.size()))
    return false;
  const AppItem& was = old->Items[index];
  const AppItem& now = incoming.Items[index];
  return was.Id && was.IconUrl && was.Id == now.Id && was.IconUrl == now.IconUrl;
}

}  // namespace promo
