#pragma once
// InputField: a line of text typed through the platform's text input while the field is selected
// (a press on it selects it; a press elsewhere, Return or Escape ends the edit). Number content types
// take only what can be part of a number, so a number field never holds a non-number when the edit
// ends: an unfinished "-" or "." is cleared then. onEndEdit receives the final text.

#include <string>
#include <string_view>

#include "engine/core/wired_event.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/text.h"

namespace Engine {

enum class ContentType { Standard, IntegerNumber, DecimalNumber };

class InputField final : public Component, public ISelectHandler, public ITextInputHandler {
 public:
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;  ///< characters, not bytes; 0 = no limit
  bool interactable = true;
  Ref<Text> textComponent;  ///< shows the text; may be empty
  WiredEvent<std::string> onValueChanged;
  WiredEvent<std::string> onEndEdit;

  const std::string& GetText() const { return text; }
  /// Sets the text through the same filter as typing (characters a number field cannot take are dropped).
  void SetText(const std::string& value);
  bool IsFocused() const { return focused; }
  /// Selects the field and starts text input.
  void ActivateInputField();
  /// Ends the edit (onEndEdit) and deselects the field.
  void DeactivateInputField();

  /// The text as a whole number; false when it is empty, not a number or out of range.
  bool TryGetInt(int& out) const;
  /// The text as a number; false when it is empty or not a number.
  bool TryGetFloat(float& out) const;

  void Awake() override;
  void OnDisable() override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnTextInput(std::string_view utf8) override;
  void OnKeyDown(int keyCode) override;

  REFLECTED(InputField);

 private:
  /// Appends what `typed` allows onto `target`; returns whether anything was added.
  bool Append(std::string& target, std::string_view typed) const;
  void Changed();
  void EndEdit(bool revert);

  std::string text;
  std::string textBeforeEdit;
  bool focused = false;
};

}  // namespace Engine
