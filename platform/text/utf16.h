#pragma once
// Text lengths as the screens count them: in 16-bit units of the text's UTF-16 form, so a letter
// of the basic plane counts 1 and an emoji or another character beyond it counts 2. Texts are
// UTF-8; a byte that starts no valid sequence counts as one unit (it would read as U+FFFD).

#include <cstddef>
#include <string>
#include <string_view>

namespace Quarrystone::Platform {

size_t Utf16Length(std::string_view utf8) noexcept;

// The longest start of the text of at most `units` UTF-16 units that ends between characters.
std::string_view TruncateUtf16(std::string_view utf8, size_t units) noexcept;

}  // namespace Quarrystone::Platform
