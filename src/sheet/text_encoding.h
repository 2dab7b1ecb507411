// The encodings a keyword list may come in, and how one is told from another.
#pragma once

#include <string>
#include <string_view>

namespace kx {

enum class TextEncoding { Utf8, Utf8Bom, Utf16Le, Utf16Be, Gbk };

// A short name for messages: "UTF-8", "UTF-8 (BOM)", "UTF-16 LE", "UTF-16 BE", "GBK".
const char* encodingName(TextEncoding encoding);

// The encoding of a text file's bytes: a byte-order mark decides; without
// one, UTF-8 when the whole text is valid UTF-8, else GBK (the code page a
// Chinese Windows saves plain text in).
TextEncoding detectEncoding(std::string_view bytes);

// Whether bytes are valid UTF-8 (no overlong forms, surrogates or code points
// above U+10FFFF).
bool isValidUtf8(std::string_view bytes);

// Brings bytes of the given encoding into the form lists are split in: UTF-8
// without a byte-order mark, or, for GBK, the bytes as they are. UTF-16 is
// converted (an unpaired surrogate and a last odd byte become U+FFFD, which no
// keyword can hold, so the line holding it is refused rather than guessed).
void normalizeText(std::string& bytes, TextEncoding encoding);

}  // namespace kx
