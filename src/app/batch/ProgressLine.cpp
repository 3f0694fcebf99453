#include "app/batch/ProgressLine.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace veskgen::batch {

namespace {

size_t TerminalWidth() {
  winsize size{};
  // One column is left free, so a 120-column terminal gets 119 characters; when no size is known,
  // or the width is 0 or 1, the line is cut to 79.
  if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 1) return size.ws_col - 1;
  return 79;
}

void WriteAll(const std::string& text) {
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(STDERR_FILENO, data, left);
    if (n <= 0) return;  // a progress line that cannot be shown is not worth failing for
    data += n;
    left -= static_cast<size_t>(n);
  }
}

}  // namespace

void ProgressLine::SetInstance(int64_t i, int64_t n) {
  instance_ = n > 1 ? "instance " + std::to_string(i) + " of " + std::to_string(n) : "";
}

void ProgressLine::Show(const StatusLines& status) {
  if (!enabled_) return;
  std::string text = instance_;
  for (int k = 1; k <= 4; ++k) {
    if (status[k].empty()) continue;
    if (!text.empty()) text += " | ";
    text += status[k];
  }
  const size_t width = TerminalWidth();
  if (text.size() > width) text.resize(width);
  // The comparison runs after the cut, so status changes beyond the visible width cause no redraw.
  if (shown_ && text == text_) return;
  text_ = text;
  shown_ = true;
  WriteAll("\r" + text + "\x1b[K");
}

void ProgressLine::Clear() {
  if (!enabled_ || !shown_) return;
  shown_ = false;
  text_.clear();
  WriteAll("\r\x1b[K");
}

}  // namespace veskgen::batch
