#pragma once
// AudioClipList: the data asset that holds the game's sound effects, addressed by their index.

#include <vector>

#include "engine/core/asset.h"
#include "feedback/audio_clip_info.h"

class AudioClipList : public Engine::Asset {
 public:
  std::vector<AudioClipInfo> allSounds;

  REFLECTED(AudioClipList);
};
