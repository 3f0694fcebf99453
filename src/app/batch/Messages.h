// The messages of veskgen-batch and its exit codes: one line each on stderr, "veskgen-batch: "
// first, control characters of names shown escaped so that a message stays one line.
// A maker of the two-at-a-time path holds its messages for the main thread to print in order.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace veskgen::batch {

inline constexpr int kDone = 0;
inline constexpr int kExportFailed = 1;
inline constexpr int kUsageError = 2;

void PrintLine(std::FILE* stream, const std::string& text);
std::string Escaped(std::string_view text);
void Error(const std::string& text);
std::string Quoted(std::string_view name);

// Where a maker's messages go: printed at once, or held in the list given.
struct MessageSink {
  std::vector<std::string>* held = nullptr;
  void Say(const std::string& text) const;
};

}  // namespace veskgen::batch
