// MoreGamesForCrossPromo_Zel: the picture panel's more-games button: a slideshow of a few fixed
// pictures, one a second of real time, that opens the publisher's store page.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/time/Routine.h"

namespace engine {
class RawImage;
class TypeRegistry;
}  // namespace engine

class MoreGamesForCrossPromo_Zel : public engine::Component {
 public:
  static constexpr double kSlideSeconds = 1;

  std::vector<std::shared_ptr<engine::Texture>> moreImages;
  engine::Ref<engine::RawImage> rawImage;

  void on_enable() override;
  void on_disable() override;
  void MoreGames();

  int shown_index() const { return index_; }
  static void register_type(engine::TypeRegistry& types);

 private:
  engine::Routine<> slideshow();
  void hide_parent();
  int index_ = 0;
};
