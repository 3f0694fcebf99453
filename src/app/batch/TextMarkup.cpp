/*
 * Splits markup into blocks and renders them either as wrapped plain text or as roff. Blocks
 * drives both PlainText and RoffText. WithoutMarks and RoffLine treat asterisks as marks, except
 * where IsTimes finds one standing between operands as a times sign.
 */
#include "app/batch/TextMarkup.h"

#include <cctype>
#include <vector>

namespace veskgen::batch {

namespace {

// The one character beyond ASCII that the texts use; roff names it.
constexpr std::string_view kTimes = "\u00d7";

enum class BlockKind { Paragraph, Item, Verbatim };

struct Block {
  BlockKind kind;
  std::string term;                // Item
  std::vector<std::string> lines;  // without the four blanks of a verbatim line
};

// Blocks end at a blank line, and where lines change from verbatim to text or back.
std::vector<Block> Blocks(std::string_view markup) {
  std::vector<Block> blocks;
  // open says whether the next line may join the last block; a blank line or a change of kind
  // clears it.
  bool open = false;
  while (!markup.empty()) {
    const size_t end = markup.find('\n');
    std::string_view line = markup.substr(0, end);
    markup.remove_prefix(end == std::string_view::npos ? markup.size() : end + 1);
    if (line.find_first_not_of(' ') == std::string_view::npos) {
      open = false;
      continue;
    }
    // The four-blank test comes before the item test, so an indented ": " line stays verbatim.
    const bool verbatim = line.starts_with("    ");
    if (verbatim) line.remove_prefix(4);
    if (!verbatim && line.starts_with(": ")) {
      blocks.push_back({BlockKind::Item, std::string(line.substr(2)), {}});
      open = true;
      continue;
    }
    // A text line after an item joins the item's text, while a verbatim line after an item starts
    // a new Verbatim block.
    const bool fits = open && (blocks.back().kind == BlockKind::Verbatim) == verbatim;
    if (!fits) {
      blocks.push_back({verbatim ? BlockKind::Verbatim : BlockKind::Paragraph, {}, {}});
      open = true;
    }
    blocks.back().lines.emplace_back(line);
  }
  return blocks;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += ' ';
    text += line;
  }
  return text;
}

// Roff's escapes for one character of text.
void AppendRoffCharacter(std::string& out, char c) {
  if (c == '-')
    out += "\\-";
  else if (c == '\'')
    out += "\\(aq";
  else if (c == '\\')
    out += "\\e";
  else
    out += c;
}

// A line that would start with a control character gets the zero-width \&.
std::string RoffVerbatim(std::string_view line) {
  std::string out = line.starts_with('.') || line.starts_with('\'') ? "\\&" : "";
  for (char c : line) AppendRoffCharacter(out, c);
  return out;
}

bool Joins(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// A single "*" between a word or ")" and a word or "(" is a times sign, not a mark: "c*n".
bool IsTimes(std::string_view line, size_t k) {
  // For "c*n" with k at the asterisk, 'c' and 'n' both join, so it is a times sign; an asterisk at
  // either end of the line is always a mark.
  return k > 0 && k + 1 < line.size() && (Joins(line[k - 1]) || line[k - 1] == ')') &&
         (Joins(line[k + 1]) || line[k + 1] == '(');
}

}  // namespace

std::string WithoutMarks(std::string_view markup) {
  std::string text;
  for (size_t k = 0; k < markup.size(); ++k) {
    if (markup[k] == '*' && !IsTimes(markup, k)) continue;
    text += markup[k] == '\n' ? ' ' : markup[k];
  }
  return text;
}

std::string WrapText(std::string_view words, std::string_view first, size_t indent, size_t width) {
  std::string out(first);
  if (out.size() < indent) out.resize(indent, ' ');
  size_t lineStart = 0;
  bool lineEmpty = true;
  // A first text that reaches the indent is followed by two blanks.
  if (first.size() >= indent && first.find_first_not_of(' ') != std::string_view::npos) out += "  ";
  while (!words.empty()) {
    const size_t start = words.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    words.remove_prefix(start);
    const size_t end = words.find(' ');
    const std::string_view word = words.substr(0, end);
    words.remove_prefix(end == std::string_view::npos ? words.size() : end);
    // Width is measured from lineStart, indent included. The test applies only to a line that is
    // not empty, so an overlong word stands alone. With width 10 and indent 0, "aaaa bbbb cc"
    // wraps before "cc", because 9 + 1 + 2 = 12.
    if (!lineEmpty && out.size() - lineStart + 1 + word.size() > width) {
      out += '\n';
      lineStart = out.size();
      out.append(indent, ' ');
      lineEmpty = true;
    }
    if (!lineEmpty) out += ' ';
    out += word;
    lineEmpty = false;
  }
  out += '\n';
  return out;
}

std::string PlainText(std::string_view markup, size_t indent, size_t termWidth, size_t width) {
  std::string out;
  const std::string margin(indent, ' ');
  for (const Block& block : Blocks(markup)) {
    switch (block.kind) {
      case BlockKind::Paragraph:
        out += WrapText(WithoutMarks(Joined(block.lines)), margin, indent, width);
        break;
      case BlockKind::Item:
        // The term is joined to the margin and the text starts at indent + termWidth; WrapText
        // pads a short term out to that column.
        out += WrapText(WithoutMarks(Joined(block.lines)), margin + WithoutMarks(block.term),
                        indent + termWidth, width);
        break;
      case BlockKind::Verbatim:
        // Verbatim lines are never wrapped or stripped of marks.
        for (const std::string& line : block.lines) out += margin + "  " + line + "\n";
        break;
    }
  }
  return out;
}

std::string RoffLine(std::string_view line) {
  std::string out = line.starts_with('.') || line.starts_with('\'') ? "\\&" : "";
  bool bold = false;
  bool italic = false;
  for (size_t k = 0; k < line.size(); ++k) {
    // The "**" test comes before the single asterisk test; the second asterisk is skipped by the
    // extra increment.
    if (line.compare(k, 2, "**") == 0) {
      bold = !bold;
      out += bold ? "\\fB" : "\\fR";
      ++k;
    } else if (line.compare(k, kTimes.size(), kTimes) == 0) {
      out += "\\(mu";
      // kTimes spans more than one byte, so k is advanced past all of them.
      k += kTimes.size() - 1;
    } else if (line[k] == '*' && !IsTimes(line, k)) {
      italic = !italic;
      out += italic ? "\\fI" : "\\fR";
    } else {
      AppendRoffCharacter(out, line[k]);
    }
  }
  return out;
}

std::string RoffText(std::string_view markup, bool first) {
  std::string out;
  for (const Block& block : Blocks(markup)) {
    switch (block.kind) {
      case BlockKind::Paragraph:
        // Only a paragraph that opens the whole text, with first set, goes without .PP; items and
        // verbatim blocks always get their own macros.
        if (!first) out += ".PP\n";
        break;
      case BlockKind::Item:
        out += ".TP\n" + RoffLine(block.term) + "\n";
        break;
      case BlockKind::Verbatim:
        out += ".PP\n.RS 4\n.EX\n";
        for (const std::string& line : block.lines) out += RoffVerbatim(line) + "\n";
        out += ".EE\n.RE\n";
        first = false;
        // continue skips the RoffLine loop, because verbatim lines have already gone through
        // RoffVerbatim, which keeps asterisks as they are.
        continue;
    }
    for (const std::string& line : block.lines) out += RoffLine(line) + "\n";
    first = false;
  }
  return out;
}

}  // namespace veskgen::batch
