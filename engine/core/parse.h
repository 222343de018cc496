#pragma once
// Reading a number typed by a person or passed on the command line, the same way on every platform.

#include <optional>
#include <string_view>

namespace Engine {

/// The value when the whole of `text` is one decimal floating-point number (as std::from_chars reads
/// it: no spaces, no leading '+', no hexadecimal); nothing when it is not or it is out of float's range.
std::optional<float> ParseFloat(std::string_view text);

}  // namespace Engine
