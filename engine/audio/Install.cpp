#include "engine/audio/Install.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Game.h"

namespace engine {

void install_audio(Game& game, bool headless) {
  AudioSource::register_type(game.types());
  std::unique_ptr<AudioBackend> backend;
  if (!headless) backend = SdlMixerBackend::open(game.log());
  // A silent game times its voices by each clip's length and never reads a sample.
  game.assets().register_decoder(AudioClip::kAssetKind, backend ? load_clip : load_clip_length);
  if (!backend) backend = std::make_unique<SilentBackend>(game.clock());
  game.add_subsystem<Audio>(game.clock(), std::move(backend));
}

}  // namespace engine
