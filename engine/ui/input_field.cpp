/*
 * Edits one line of UTF-8 text, filtered by content type and length. Text given at load, set by
 * code or typed passes through Append, and later changes are announced by Changed. An edit runs
 * from OnSelect, which saves the old text, to EndEdit, which may restore it, and `focused` marks
 * the time between. Selection in the event system and the edit are kept in step, so the activating
 * and deactivating methods go through the selection where they can.
 */
#include "engine/ui/input_field.h"

#include <SDL.h>

#include <charconv>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/parse.h"
#include "engine/ui/event_system.h"

namespace Engine {

REFLECT_ENUM(ContentType, {{"Standard", ContentType::Standard},
                           {"IntegerNumber", ContentType::IntegerNumber},
                           {"DecimalNumber", ContentType::DecimalNumber}});

REFLECT_TYPE(InputField) {
  type.Field("text", &InputField::text)
      .Field("contentType", &InputField::contentType)
      .Field("characterLimit", &InputField::characterLimit)
      .Field("interactable", &InputField::interactable)
      .Field("textComponent", &InputField::textComponent)
      .Field("onValueChanged", &InputField::onValueChanged)
      .Field("onEndEdit", &InputField::onEndEdit)
      .Method("SetText", &InputField::SetText);
}

namespace {

// Reads the length from the lead byte's high bits. A stray continuation byte or an invalid lead
// counts as one byte, so the caller's loop always moves on.
size_t CharacterLength(unsigned char lead) {
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

size_t CountCharacters(std::string_view text) {
  size_t count = 0;
  // Continuation bytes (10xxxxxx) are skipped, so a two-byte letter counts once.
  for (unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
}

// The whole text must parse: "12" is an integer, while "-" and a value too large for int are not.
bool IsNumber(std::string_view text, ContentType type) {
  if (text.empty()) return false;
  if (type == ContentType::IntegerNumber) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
  }
  const std::optional<float> value = ParseFloat(text);
  return value && std::isfinite(*value);
}

// Text input only makes sense (and SDL only allows it) once the video subsystem runs.
void PlatformTextInput(bool on) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (on) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

}  // namespace

// Filters the loaded text as if it had been typed, but without calling onValueChanged.
void InputField::Awake() {
  std::string initial;
  initial.swap(text);
  Append(text, initial);
  if (Text* shown = textComponent.Get()) shown->SetText(text);
}

// Unwanted characters are skipped one by one, while reaching the limit ends the loop. For a
// decimal field, "-1.5.2x" becomes "-1.52": the second point and the letter are left out. True
// when at least one character was added.
bool InputField::Append(std::string& target, std::string_view typed) const {
  bool added = false;
  for (size_t at = 0; at < typed.size();) {
    // A sequence cut short at the end of the input is held to the bytes that are there.
    const size_t length = std::min(CharacterLength(static_cast<unsigned char>(typed[at])), typed.size() - at);
    const std::string_view character = typed.substr(at, length);
    at += length;
    if (characterLimit > 0 && CountCharacters(target) >= static_cast<size_t>(characterLimit)) break;
    if (contentType != ContentType::Standard) {
      const char c = character[0];
      const bool digit = c >= '0' && c <= '9';
      const bool sign = c == '-' && target.empty();
      const bool point = c == '.' && contentType == ContentType::DecimalNumber && target.find('.') == std::string::npos;
      if (length != 1 || !(digit || sign || point)) continue;
    } else if (character[0] == '\n' || character[0] == '\r') {
      continue;  // one line only; Return ends the edit instead
    }
    target.append(character);
    added = true;
  }
  return added;
}

void InputField::SetText(const std::string& value) {
  std::string filtered;
  Append(filtered, value);
  // Compared after filtering, so input that filters down to the present text raises no event.
  if (filtered == text) return;
  text = std::move(filtered);
  Changed();
}

void InputField::Changed() {
  if (Text* shown = textComponent.Get()) shown->SetText(text);
  onValueChanged.Invoke(text);
}

bool InputField::TryGetInt(int& out) const {
  // A decimal field is refused even when it holds a whole number. `out` is left untouched on
  // failure.
  if (contentType == ContentType::DecimalNumber || !IsNumber(text, ContentType::IntegerNumber)) return false;
  std::from_chars(text.data(), text.data() + text.size(), out);
  return true;
}

bool InputField::TryGetFloat(float& out) const {
  if (!IsNumber(text, ContentType::DecimalNumber)) return false;
  out = *ParseFloat(text);
  return true;
}

void InputField::ActivateInputField() {
  if (!interactable || !IsActiveAndEnabled()) return;
  EventSystem& events = EventSystem::Current();
  if (events.GetSelected() == GetGameObject()) {
    // The object is already selected, so the edit is started directly instead of by a change of
    // selection.
    OnSelect();
  } else {
    events.SetSelected(GetGameObject());
  }
}

void InputField::DeactivateInputField() {
  EventSystem& events = EventSystem::Current();
  if (events.GetSelected() == GetGameObject()) {
    events.SetSelected(nullptr);
  } else {
    EndEdit(false);
  }
}

void InputField::OnSelect() {
  if (!interactable || focused) return;
  focused = true;
  textBeforeEdit = text;
  PlatformTextInput(true);
}

void InputField::OnDeselect() { EndEdit(false); }

void InputField::OnDisable() {
  if (!focused) return;
  // Find is used here and its result checked, because a field can be disabled when there is no
  // event system; the edit is then ended directly.
  if (EventSystem* events = World::Current().FindSubsystem<EventSystem>();
      events && events->GetSelected() == GetGameObject()) {
    events->SetSelected(nullptr);
  } else {
    EndEdit(false);
  }
}

void InputField::EndEdit(bool revert) {
  if (!focused) return;
  // Cleared before any listener runs, so that an EndEdit reached again from a callback or a
  // deselection returns at once and onEndEdit fires once per edit.
  focused = false;
  PlatformTextInput(false);
  if (revert && text != textBeforeEdit) {
    text = textBeforeEdit;
    Changed();
  }
  // A lone sign or point is where typing a number stopped, not a number.
  if (contentType != ContentType::Standard && !text.empty() && !IsNumber(text, contentType)) {
    text.clear();
    Changed();
  }
  onEndEdit.Invoke(text);
}

void InputField::OnTextInput(std::string_view utf8) {
  if (!focused) return;
  if (Append(text, utf8)) Changed();
}

void InputField::OnKeyDown(int keyCode) {
  if (!focused) return;
  if (keyCode == KeyCode::BACKSPACE && !text.empty()) {
    // Steps back over continuation bytes to the lead byte, so a whole character goes: with a
    // one-byte and a two-byte letter, `at` moves from 2 to 1 and one letter remains.
    size_t at = text.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    text.erase(at);
    Changed();
  } else if (keyCode == KeyCode::RETURN || keyCode == KeyCode::ESCAPE) {
    const bool revert = keyCode == KeyCode::ESCAPE;
    EventSystem& events = EventSystem::Current();
    // Ended before the selection is cleared, because OnDeselect ends an edit without reverting and
    // Escape would then keep the typed text.
    EndEdit(revert);
    // A listener of onEndEdit may have selected something else, and that choice is kept.
    if (events.GetSelected() == GetGameObject()) events.SetSelected(nullptr);
  }
}

}  // namespace Engine
