#pragma once
// What the content checker cannot know from the engine alone: the game's own rules about levels.

namespace Engine {
class Content;
}

/// Reports every problem of the game's content through `content` (the checker prints them).
void CheckGameContent(Engine::Content& content);
