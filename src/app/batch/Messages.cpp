/*
 * Formats the tool's messages. Error prefixes the tool name and escapes the text, so every control
 * character becomes a visible escape and a message stays on one stderr line. MessageSink either
 * prints through Error or stores the raw text for later.
 */
#include "app/batch/Messages.h"

namespace veskgen::batch {

void PrintLine(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fputc('\n', stream);
}

std::string Escaped(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (byte < 0x20 || byte == 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    } else {
      shown += c;
    }
  }
  return shown;
}

void Error(const std::string& text) {
  PrintLine(stderr, "veskgen-batch: " + Escaped(text));
}

std::string Quoted(std::string_view name) {
  return "\"" + std::string(name) + "\"";
}

void MessageSink::Say(const std::string& text) const {
  if (held != nullptr)
    held->push_back(text);
  else
    Error(text);
}

}  // namespace veskgen::batch
