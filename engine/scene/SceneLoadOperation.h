// The handle of an asynchronous scene load. The scene is read, parsed and its assets decoded on
// a loading thread while progress() climbs from 0 to 0.9; with allow_scene_activation false it
// holds there, and once allowed the scene replaces the open one at the end of a frame (then
// is_done(), progress 1). A load that cannot begin or whose file is broken ends failed().
#pragma once

#include <string>

#include "engine/time/AsyncOperation.h"

namespace engine {

class SceneLoadOperation : public AsyncOperation {
 public:
  SceneLoadOperation(std::string scene_name, int build_index)
      : scene_name_(std::move(scene_name)), build_index_(build_index) {}

  bool is_done() const override { return done_; }
  // Stays where it was when the load failed: a failed load never reports the scene as loaded.
  float progress() const override { return progress_; }

  // Set it false right after starting the load to hold the finished load at 0.9.
  bool allow_scene_activation = true;

  const std::string& scene_name() const { return scene_name_; }
  int build_index() const { return build_index_; }

 private:
  friend class SceneManager;
  void set_progress(float p) { progress_ = p; }
  void complete() {
    progress_ = 1.0f;
    done_ = true;
  }
  void reject(std::string error) {
    fail(std::move(error));
    done_ = true;
  }

  std::string scene_name_;
  int build_index_;
  float progress_ = 0.0f;
  bool done_ = false;
};

}  // namespace engine
