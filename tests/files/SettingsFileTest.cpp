/*
 * Tests for reading and writing the settings block. Values must parse as 32-bit decimal or hex
 * integers, and a settings line is split into "key=value" items at each "; " and applied one item
 * at a time under exact keys and per-key ranges. Retrieval reads a file, applies only the lines
 * between the "{ Test Settings }" and "{ Test Report }" markers, and can record a note for each
 * item it rejects. Written settings lines must read back into the same text, and the accepted
 * values each message names must match what ApplySetting actually takes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "FilesFixture.h"
#include "files/FileError.h"
#include "files/LineSink.h"
#include "files/ProjectDictionary.h"
#include "files/SettingsFile.h"
#include "files/TextLine.h"

namespace veskgen {
namespace {

using testing::WriteBytes;

// Decimal takes an optional sign and leading spaces; hex takes a "$", "x", "X", "0x" or "0X"
// prefix. Up to 32 hex bits are read as the bit pattern, so $FFFFFFFF gives -1, and leading zeros
// do not count toward overflow. A trailing space, a tab, a fraction, an exponent or a sign before
// hex is refused.
TEST(SettingsInteger, AcceptsDecimalAndHexFormsOnly) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  };
  const Case cases[] = {
      {"0", true, 0},
      {"42", true, 42},
      {"+42", true, 42},
      {"-42", true, -42},
      {"   7", true, 7},
      {"007", true, 7},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},
      {"$FF", true, 255},
      {"x1a", true, 26},
      {"X1A", true, 26},
      {"0x10", true, 16},
      {"0X10", true, 16},
      {"  $7FFFFFFF", true, INT32_MAX},
      {"$FFFFFFFF", true, -1},
      {"$80000000", true, INT32_MIN},
      {"$000000001", true, 1},  // leading zeros do not overflow
      {"0x0000000000FFFFFFFF", true, -1},
      {"$100000000", false, 0},
      {"x000000000", true, 0},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999999999999", false, 0},
      {"$100000000", false, 0},
      {"$", false, 0},
      {"0x", false, 0},
      {"$G1", false, 0},
      {"-$1", false, 0},
      {"", false, 0},
      {" ", false, 0},
      {"-", false, 0},
      {"+", false, 0},
      {"7 ", false, 0},
      {"1.5", false, 0},
      {"1e3", false, 0},
      {"\t7", false, 0},
  };
  for (const Case& c : cases) {
    // The value is seeded with 12345, and it is checked only when parsing succeeds, so these tests
    // make no claim about the value after a failure.
    int32_t value = 12345;
    EXPECT_EQ(ParseSettingsInteger(c.text, value), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

// Each test gets a fresh model state and dictionary, and Apply reports whether every item on the
// line was accepted.
class SettingsLine : public ::testing::Test {
 protected:
  bool Apply(std::string_view line) { return ApplySettingsLine(s, dictionary, line); }
  ModelState s{100};
  ProjectDictionary dictionary;
};

TEST_F(SettingsLine, RangesAreCheckedItemByItem) {
  // A bad item fails the line but does not stop the items after it: CutUp still becomes 7, while
  // NumberOfNodes keeps its earlier value.
  EXPECT_FALSE(Apply("NumberOfNodes=1; CutUp=7"));
  EXPECT_EQ(s.settings.NumberOfNodes, 100'000);
  EXPECT_EQ(s.settings.CutUp, 7);
  EXPECT_FALSE(Apply("NumberOfNodes=2000001"));
  EXPECT_EQ(s.settings.NumberOfNodes, 100'000);
  // These values are accepted at or near the edges of their ranges; they take NumberOfNodes up to
  // 2,000,000, RangeOfWeight up to 10,000 and Trunk up to 100.
  EXPECT_TRUE(
      Apply("NumberOfNodes=2000000; NumberOfEdges=100; RateOfNegative=5; "
            "RangeOfWeight=10000; Tightening..[%]=1000; Trunk[%]=100; NoMix[%]=0"));
  EXPECT_EQ(s.settings.NumberOfNodes, 2'000'000);
  EXPECT_EQ(s.settings.NumberOfEdges, 100);
  EXPECT_EQ(s.settings.RateOfNegative, 5);
  EXPECT_EQ(s.settings.RangeOfWeight, 10'000);
  EXPECT_EQ(s.settings.Tightening, 1'000);
  EXPECT_EQ(s.settings.Trunk, 100);
  EXPECT_EQ(s.settings.NoMix, 0);
  EXPECT_TRUE(Apply("NumberOfNodes=2; NumberOfEdges=1"));
  EXPECT_EQ(s.settings.NumberOfNodes, 2);
  EXPECT_EQ(s.settings.NumberOfEdges, 1);
  // Each value lies just outside its range: Tightening from 1, RangeOfWeight up to 10,000,
  // RateOfNegative from 5, NumberOfEdges from 1 to 10,000,000, NumberOfNodes above 0, and Trunk
  // and CutUp from 0 to 100.
  for (const char* refused :
       {"Tightening..[%]=0", "RangeOfWeight=10001", "RateOfNegative=4", "NumberOfEdges=10000001",
        "NumberOfEdges=0", "NumberOfNodes=0", "Trunk[%]=-1", "CutUp=101"})
    EXPECT_FALSE(Apply(refused)) << refused;
  // None of the refused items changed anything, so CutUp keeps the 7 set at the start.
  EXPECT_EQ(s.settings.CutUp, 7);
}

TEST_F(SettingsLine, KeysAndBooleansAreExact) {
  // Booleans must be exactly "true" or "false", so "TRUE" is refused and the setting stays false.
  EXPECT_FALSE(Apply("KeepRandomSeed=TRUE"));
  EXPECT_FALSE(s.settings.KeepRandomSeed);
  EXPECT_TRUE(Apply("KeepRandomSeed=true; ConnectedForSure=false"));
  EXPECT_TRUE(s.settings.KeepRandomSeed);
  EXPECT_FALSE(s.settings.ConnectedForSure);
  // Keys are case-sensitive and taken with any spaces around "=", so these forms name unknown
  // keys.
  EXPECT_FALSE(Apply("CutUp = 5"));  // key "CutUp " is unknown
  EXPECT_FALSE(Apply("cutup=5"));
  EXPECT_FALSE(Apply("ManualDataAccess=true"));
  EXPECT_EQ(s.settings.CutUp, 0);
}

TEST_F(SettingsLine, ItemSplitting) {
  EXPECT_FALSE(Apply(""));
  EXPECT_FALSE(Apply("CutUp="));
  EXPECT_FALSE(Apply("=5"));
  EXPECT_FALSE(Apply("CutUp 5"));
  // Only "; " (semicolon then space) separates items, so "a=1;b=2" is one item whose key is "a".
  EXPECT_FALSE(Apply("a=1;b=2"));   // one item, key a
  EXPECT_TRUE(Apply("CutUp=3; "));  // a trailing separator leaves no item
  EXPECT_EQ(s.settings.CutUp, 3);
  EXPECT_FALSE(Apply("; CutUp=4"));  // a separator at the start: the whole text is one item
  EXPECT_EQ(s.settings.CutUp, 3);
  // A second space after the separator becomes part of the next key, so that item fails while the
  // CutUp before it still applies.
  EXPECT_FALSE(Apply("CutUp=5;  Trunk[%]=6"));  // second key " Trunk[%]"
  EXPECT_EQ(s.settings.CutUp, 5);
  EXPECT_EQ(s.settings.Trunk, 0);
  // RandomSeed takes the full signed 32-bit range; a value one past it is refused and the seed
  // stays unchanged.
  EXPECT_TRUE(Apply("RandomSeed=-2147483648"));
  EXPECT_EQ(s.settings.RandomSeed, INT32_MIN);
  EXPECT_FALSE(Apply("RandomSeed=2147483648"));
  EXPECT_EQ(s.settings.RandomSeed, INT32_MIN);
}

TEST_F(SettingsLine, DistributionAndDictionaryKeys) {
  // Setting only P1 leaves P2 at its earlier 50.
  EXPECT_TRUE(Apply("DistributionType=Beta; DistributionP1=30"));
  EXPECT_EQ(s.distribution.Kind, DistributionKind::Beta);
  EXPECT_EQ(s.distribution.P1, 30);
  EXPECT_EQ(s.distribution.P2, 50);
  EXPECT_FALSE(Apply("DistributionType=Actual"));
  EXPECT_FALSE(Apply("DistributionP2=101"));
  EXPECT_EQ(s.distribution.P2, 50);
  // "Dict." keys write into the project dictionary instead of the settings.
  EXPECT_TRUE(Apply("Dict.SS=KK"));
  EXPECT_EQ(dictionary[DictKey::SS], "KK");
  EXPECT_FALSE(Apply("Dict.Unknown=x"));
  // A dictionary value holding ";" is refused and the old entry stays.
  EXPECT_FALSE(Apply("Dict.SS=K;K"));  // would split the list of links
  EXPECT_EQ(dictionary[DictKey::SS], "KK");
}

class SettingsRetrieval : public testing::ScratchFolder {
 protected:
  // Writes the given bytes as the settings file, points the state at it and runs the retrieval on
  // this fixture's state and dictionary.
  bool Retrieve(const std::string& bytes) {
    WriteBytes(Path("s.VeskS"), bytes);
    s.constants.SettingsFileName = Path("s.VeskS");
    return RetrieveSettings(s, dictionary);
  }
  ModelState s{100};
  ProjectDictionary dictionary;
};

TEST_F(SettingsRetrieval, BlockRules) {
  // Lines before the opening marker are skipped, and the block ends at the report marker.
  EXPECT_TRUE(Retrieve("junk before\r\n{ Test Settings }\r\nCutUp=4\r\n{ Test Report }\r\n"));
  EXPECT_EQ(s.settings.CutUp, 4);
  // Lines after the closing marker are never read.
  EXPECT_TRUE(Retrieve("{ Test Settings }\nCutUp=5\n{ Test Report }\nCutUp=bad\nTrunk[%]=9\n"));
  EXPECT_EQ(s.settings.Trunk, 0);
  // No closing marker: read to the end, lone CR line ends included.
  EXPECT_TRUE(Retrieve("{ Test Settings }\rCutUp=6\rTrunk[%]=8"));
  EXPECT_EQ(s.settings.Trunk, 8);
  // A blank line inside the block fails the retrieval.
  EXPECT_FALSE(Retrieve("{ Test Settings }\r\nCutUp=1\r\n\r\n{ Test Report }\r\n"));
  EXPECT_EQ(s.settings.CutUp, 1);
  // A second opening marker starts the success over.
  EXPECT_TRUE(Retrieve("{ Test Settings }\nCutUp=bad\n{ Test Settings }\nCutUp=2\n"));
  // After the second marker a bad item fails the retrieval, and the CutUp of 3 applied before it
  // is kept.
  EXPECT_FALSE(Retrieve("{ Test Settings }\nCutUp=3\n{ Test Settings }\nCutUp=bad\n"));
  EXPECT_EQ(s.settings.CutUp, 3);
  // Markers match whole lines only.
  EXPECT_FALSE(Retrieve(" { Test Settings }\nCutUp=9\n"));
  EXPECT_EQ(s.settings.CutUp, 3);
  // An empty file has no marker, so the retrieval fails.
  EXPECT_FALSE(Retrieve(""));
  // The byte count of 20 keeps the embedded zero byte: 3 leading bytes plus the 17 bytes of the
  // marker. The marker does not stand on a line of its own, so no block is found.
  EXPECT_FALSE(Retrieve(std::string("\0\xff\x01{ Test Settings }", 20)));
}

TEST_F(SettingsRetrieval, MfwBlockFailsButAppliesItsKnownKeys) {
  // Keys such as ManualDataAccess, Scheme and SkipFW are unknown here, so the block fails as a
  // whole.
  EXPECT_FALSE(
      Retrieve("{ Test Settings }\r\n"
               "UpperTriangleCoding=true; NoNegativeWeights=false; ConnectedForSure=true; "
               "KeepRandomSeed=true\r\n"
               "RandomSeed=-42; ManualDataAccess=true\r\n"
               "Scheme=DiGr; TestSizing=Custom; TestCycles=1\r\n"
               "NumberOfNodes=2000; NumberOfEdges=4000; RateOfNegative=100; RangeOfWeight=100\r\n"
               "SkipFW=true; SingleCP=true; Show=GR\r\n"
               "{ Test Report }\r\n"));
  // Unknown keys do not stop the known items on the same lines from being applied.
  EXPECT_TRUE(s.settings.UpperTriangleCoding);
  EXPECT_TRUE(s.settings.KeepRandomSeed);
  EXPECT_EQ(s.settings.RandomSeed, -42);
  EXPECT_EQ(s.settings.NumberOfNodes, 2000);
  EXPECT_EQ(s.settings.NumberOfEdges, 4000);
}

TEST_F(SettingsRetrieval, NotesNameEveryRejectedItem) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
    bool more;
  };
  std::string many = "{ Test Settings }\n";
  // Twelve out-of-range items, more than the notes can hold, to test the cap and the "more" flag.
  for (int k = 0; k < 12; ++k) many += "CutUp=" + std::to_string(101 + k) + "\n";
  // Each note reads "line N: item: reason", where N counts from the file's first line. A TAB
  // inside an item shows as "?", and problems with the file itself (no marker, a UTF-8 byte order
  // mark, UTF-16 with or without a byte order mark) get a single note without a line number.
  const Case cases[] = {
      {"{ Test Settings }\r\nCutUp=4\r\n{ Test Report }\r\n", {}, false},
      {"header\r\n{ Test Settings }\r\nCutUp=500; Trunk[%]=x\r\n\r\n"
       "KeepRandomSeed=TRUE; Bogus=1; DistributionType=Gauss\r\nCutUp 5; =5; CutUp=\r\n"
       "Dict.SS=K\tK\r\n{ Test Report }\r\nCutUp=999\r\n",
       {"line 3: CutUp=500: out of range 0..100", "line 3: Trunk[%]=x: not a 32-bit integer",
        "line 4: empty line", "line 5: KeepRandomSeed=TRUE: not \"true\" or \"false\"",
        "line 5: Bogus=1: unknown key",
        "line 5: DistributionType=Gauss: not Constant, Normal, Fuzzy or Beta",
        "line 6: CutUp 5: no \"=\"", "line 6: =5: no key before \"=\"",
        "line 6: CutUp=: no value after \"=\"", "line 7: Dict.SS=K?K: holds a TAB or \";\""},
       false},
      // Only rejections after the last opening marker count.
      {"{ Test Settings }\nCutUp=bad\n{ Test Settings }\nCutUp=-1\n",
       {"line 4: CutUp=-1: out of range 0..100"},
       false},
      {many, {}, true},
      {"no block here\r\n", {"no \"{ Test Settings }\" line"}, false},
      {"\xEF\xBB\xBF{ Test Settings }\r\nCutUp=4\r\n",
       {"the file starts with a UTF-8 byte order mark; save it without one"},
       false},
      {std::string("\xFF\xFE{\0 \0T\0e\0s\0t\0 \0S\0", 18),
       {"the file is UTF-16 text; settings are read from 8-bit text only"},
       false},
      // UTF-16 without a byte order mark, big-endian.
      {std::string("\0{\0 \0T\0e\0s\0t\0 \0S\0e", 18),
       {"the file is UTF-16 text; settings are read from 8-bit text only"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    WriteBytes(Path("s.VeskS"), c.bytes);
    s.constants.SettingsFileName = Path("s.VeskS");
    RetrievalNotes notes;
    // The retrieval succeeds only when no note was recorded and none was dropped.
    EXPECT_EQ(RetrieveSettings(s, dictionary, &notes), c.lines.empty() && !c.more);
    if (c.more) {
      EXPECT_EQ(notes.lines.size(), RetrievalNotes::kMaxLines);
      EXPECT_EQ(notes.lines.front(), "line 2: CutUp=101: out of range 0..100");
    } else {
      EXPECT_EQ(notes.lines, c.lines);
    }
    EXPECT_EQ(notes.more, c.more);
  }
}

TEST_F(SettingsRetrieval, RefusedWhileRunningAndFailsLoudlyOnUnreadableFiles) {
  // While a run is in progress the file is not read at all, so CutUp keeps its 0.
  s.flags.running = true;
  EXPECT_FALSE(Retrieve("{ Test Settings }\nCutUp=4\n"));
  EXPECT_EQ(s.settings.CutUp, 0);
  s.flags.running = false;
  s.constants.SettingsFileName = Path("none.VeskS");
  // A missing file, a directory and an endless device each raise FileError instead of returning
  // false.
  EXPECT_THROW(RetrieveSettings(s, dictionary), FileError);
  s.constants.SettingsFileName = folder_;
  EXPECT_THROW(RetrieveSettings(s, dictionary), FileError);
  s.constants.SettingsFileName = "/dev/zero";  // would never end
  EXPECT_THROW(RetrieveSettings(s, dictionary), FileError);
}

// Writes the settings lines, reads them into a fresh state, and writes them again, expecting
// identical bytes. It then checks that the items appear in the order SettingsKeys gives.
TEST_F(SettingsRetrieval, WrittenLinesReadBackToTheSameLines) {
  s.settings.GTMSchemeFeatures = true;
  s.settings.KeepRandomSeed = true;
  s.settings.RandomSeed = -42;
  s.settings.Trunk = 12;
  s.settings.NumberOfNodes = 2000;
  s.settings.Tightening = 7;
  s.distribution.Kind = DistributionKind::Fuzzy;
  s.distribution.P1 = 3;
  s.distribution.P2 = 97;
  {
    LineSink sink(Path("w.VeskS"));
    LineBuilder line;
    sink.EmitLine(kSettingsMarker);
    EmitFullSettingsLines(sink, s, line);
    sink.EmitLine(kReportMarker);
    sink.Close();
  }
  const std::string written = testing::ReadBytes(Path("w.VeskS"));
  // NumberOfEdges, RateOfNegative and RangeOfWeight show the values a fresh state holds, since
  // only the fields above were changed.
  EXPECT_EQ(written,
            "{ Test Settings }\r\n"
            "GTMSchemeFeatures=true; UpperTriangleCoding=false; NoNegativeWeights=false; "
            "ConnectedForSure=true; SingleCriticalPath=true; KeepRandomSeed=true\r\n"
            "RandomSeed=-42; Trunk[%]=12; CutUp=0; NoMix[%]=100; DistributionType=Fuzzy; "
            "DistributionP1=3; DistributionP2=97\r\n"
            "NumberOfNodes=2000; NumberOfEdges=200000; RateOfNegative=100; RangeOfWeight=100; "
            "Tightening..[%]=7\r\n"
            "{ Test Report }\r\n");

  ModelState other(100);
  other.constants.SettingsFileName = Path("w.VeskS");
  // A fresh state must take every written value, or the second write would differ.
  ASSERT_TRUE(RetrieveSettings(other, dictionary));
  {
    LineSink sink(Path("again.VeskS"));
    LineBuilder line;
    sink.EmitLine(kSettingsMarker);
    EmitFullSettingsLines(sink, other, line);
    sink.EmitLine(kReportMarker);
    sink.Close();
  }
  EXPECT_EQ(testing::ReadBytes(Path("again.VeskS")), written);

  // The key list and the value texts are those of the written lines, item by item.
  std::vector<std::string> items;
  // Parsing starts after the marker line's CRLF and stops at the next line beginning with "{ ",
  // which is the report marker.
  for (size_t at = written.find("\r\n") + 2; written.compare(at, 2, "{ ") != 0;) {
    const size_t end = written.find("\r\n", at);
    std::string_view line(written.data() + at, end - at);
    // The condition "from <= size" takes the last item, which has no separator after it; std::min
    // turns a separator that is not found into the line's end.
    for (size_t from = 0; from <= line.size();) {
      const size_t separator = std::min(line.find("; ", from), line.size());
      items.emplace_back(line.substr(from, separator - from));
      from = separator + 2;
    }
    at = end + 2;
  }
  // Every key is written exactly once, in the order of SettingsKeys.
  ASSERT_EQ(items.size(), SettingsKeys().size());
  for (size_t k = 0; k < items.size(); ++k) {
    const std::string_view key = SettingsKeys()[k];
    EXPECT_EQ(items[k], std::string(key) + "=" + SettingValueText(s.settings, s.distribution, key));
  }
  // Dictionary keys have no settings value text.
  EXPECT_EQ(SettingValueText(s.settings, s.distribution, "Dict.SS"), "");
}

// The accepted values that messages name are the ones ApplySetting takes, bounds included.
TEST_F(SettingsLine, AcceptedValuesAreTheAppliedRules) {
  // Each key's message must use one of four fixed phrasings; for a numeric range, both bounds must
  // be accepted and the values just outside them refused. A message in any other form fails the
  // test.
  for (const std::string_view key : SettingsKeys()) {
    SCOPED_TRACE(key);
    const std::string accepted = AcceptedSettingValues(key);
    // Calls ApplySetting directly for a single key and value, without splitting a line.
    auto apply = [&](const std::string& value) { return ApplySetting(s, dictionary, key, value); };
    int64_t lowest = 0, highest = 0;
    if (accepted == "true or false") {
      EXPECT_TRUE(apply("true") && apply("false"));
      EXPECT_FALSE(apply("1"));
    } else if (accepted == "Constant, Normal, Fuzzy or Beta") {
      EXPECT_TRUE(apply("Constant") && apply("Normal") && apply("Fuzzy") && apply("Beta"));
      EXPECT_FALSE(apply("Actual"));
    } else if (accepted == "an integer of 32 bits") {
      EXPECT_TRUE(apply("-2147483648") && apply("2147483647"));
      EXPECT_FALSE(apply("2147483648"));
    } else if (std::sscanf(accepted.c_str(), "an integer from %ld to %ld", &lowest, &highest) ==
               2) {
      EXPECT_TRUE(apply(std::to_string(lowest)) && apply(std::to_string(highest)));
      EXPECT_FALSE(apply(std::to_string(lowest - 1)));
      EXPECT_FALSE(apply(std::to_string(highest + 1)));
    } else {
      ADD_FAILURE() << accepted;
    }
  }
  // Dictionary keys name no accepted values.
  EXPECT_EQ(AcceptedSettingValues("Dict.SS"), "");
}

}  // namespace
}  // namespace veskgen
