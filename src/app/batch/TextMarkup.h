// The small markup the option table's texts are written in, and its two renderings: plain text
// wrapped for --help, and roff for the man page. A blank line separates blocks; a block whose
// first line is ": TERM" is an item (a term and its text); lines indented by four blanks are
// kept verbatim (examples); elsewhere **bold** and *italic* mark words, and lines are joined
// and wrapped. Nothing else is special, so a text reads as it will print.
#pragma once

#include <string>
#include <string_view>

namespace veskgen::batch {

// Wraps words into lines of at most width characters (a longer word stands alone): the first
// line starts with first, which is then padded to indent if shorter, the others with indent
// blanks. Ends with a newline.
std::string WrapText(std::string_view words, std::string_view first, size_t indent, size_t width);

// The markup as plain text: marks dropped, paragraphs wrapped at width with indent blanks
// before each line, items with their term at indent and text at termWidth beyond it,
// verbatim lines at indent + 2. Blocks are separated by nothing (no blank line).
std::string PlainText(std::string_view markup, size_t indent, size_t termWidth, size_t width);

// The markup as man(7) roff: a paragraph after .PP (none before the first block when first),
// an item after .TP, verbatim lines in .EX/.EE indented by .RS 4; text escaped so that
// hyphens, apostrophes and backslashes print as typed.
std::string RoffText(std::string_view markup, bool first = true);

// One line of markup as roff (marks as font changes, characters escaped).
std::string RoffLine(std::string_view line);

// The markup without its marks, lines joined by blanks.
std::string WithoutMarks(std::string_view markup);

}  // namespace veskgen::batch
