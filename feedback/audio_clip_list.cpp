/*
 * Registers the asset's sound list for reflection under its field name.
 */
#include "feedback/audio_clip_list.h"

REFLECT_TYPE(AudioClipList) { type.Field("allSounds", &AudioClipList::allSounds); }
