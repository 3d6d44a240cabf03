#include "engine/audio/Install.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Game.h"

namespace engine {

void install_audio(Game& game, bool headless) {
  game.assets().register_decoder(AudioClip::kAssetKind, load_clip);
  AudioSource::register_type(game.types());
  std::unique_ptr<AudioBackend> backend;
  if (!headless) backend = SdlMixerBackend::open(game.log());
  if (!backend) backend = std::make_unique<SilentBackend>(game.clock());
  game.add_subsystem<Audio>(game.clock(), std::move(backend));
}

}  // namespace engine
