// The fade of a robot-building scene's finale cover. The cover image goes on drawing in white
// (so a sprite on it shows its own colours) and loses opacity; whatever the scene draws on the
// cover (stars, a ribbon, a word of praise) fades with it, keeping its own colours.
#pragma once

namespace engine {
class Image;
}

namespace phases {

// Takes `by` off the cover's alpha (not clamped: below 0 simply draws nothing) and holds every
// graphic under the cover's object at no more than the cover's opacity.
void fade_cover(engine::Image& cover, float by);

}  // namespace phases
