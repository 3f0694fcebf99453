/*
 * Tests the help-text markup and its two renderings, as wrapped plain text and as roff. The markup
 * covers **bold** and *italic*, a ": " line naming a term, blank lines between paragraphs, and
 * lines indented four blanks that are kept verbatim.
 */
#include <gtest/gtest.h>

#include "app/batch/TextMarkup.h"

namespace veskgen::batch {
namespace {

TEST(TextMarkup, PlainTextWrapsItemsAndKeepsVerbatimLines) {
  const std::string markup =
      "A **bold** and *italic* word, c*n kept.\n"
      "\n"
      ": 130\n"
      "one two three four five six\n"
      "\n"
      "    veskgen-batch -o 'a-{i}.sch'  --seed 1";
  // Text starts at column 2, an item's text at column 7, and lines stop at 20 columns; a lone *
  // inside a word stays.
  EXPECT_EQ(PlainText(markup, 2, 5, 20),
            "  A bold and italic\n"
            "  word, c*n kept.\n"
            "  130  one two three\n"
            "       four five six\n"
            "    veskgen-batch -o 'a-{i}.sch'  --seed 1\n");
  // A first column that reaches the text's column is followed by two blanks.
  EXPECT_EQ(WrapText("x y", "  --describe FILE...", 20, 79), "  --describe FILE...  x y\n");
  // A word longer than the line stands alone.
  EXPECT_EQ(WrapText("abcdefghij k", "", 2, 6), "  abcdefghij\n  k\n");
}

TEST(TextMarkup, RoffEscapesWhatWouldPrintOtherwise) {
  EXPECT_EQ(RoffLine("**--seed** *N*, don't \\ 2 × 3, c*n"),
            "\\fB\\-\\-seed\\fR \\fIN\\fR, don\\(aqt \\e 2 \\(mu 3, c*n");
  // A leading dot is escaped so roff does not read the line as a request.
  EXPECT_EQ(RoffLine(".hidden"), "\\&.hidden");
  EXPECT_EQ(RoffText("first\nline\n\nsecond\n\n: **0**\nDone.\n\n    .x -y"),
            "first\nline\n.PP\nsecond\n.TP\n\\fB0\\fR\nDone.\n.PP\n.RS 4\n.EX\n\\&.x \\-y\n"
            ".EE\n.RE\n");
  // With false, the text opens with a paragraph break.
  EXPECT_EQ(RoffText("after", false), ".PP\nafter\n");
}

}  // namespace
}  // namespace veskgen::batch
