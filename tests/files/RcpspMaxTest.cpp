#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "FilesFixture.h"
#include "files/RcpspMaxExport.h"
#include "support/GeneratedRun.h"

namespace veskgen {
namespace {

using testing::ReadBytes;

// A reader of the .sch layout as RCPSP/max solvers take it, written from the format and not
// from the writer: "N 0 0 0"; per activity 0..N+1 "j 1 s succ... [lag]..."; per activity
// "j 1 d"; an empty resource line; LF line ends.
struct Arc {
  int32_t to;
  int64_t lag;
  bool operator==(const Arc&) const = default;
};

struct Schedule {
  int32_t n = 0;
  std::vector<std::vector<Arc>> arcs;  // 0..N+1
  std::vector<int64_t> durations;      // 0..N+1
};

// Fails the test and returns nothing on any departure from the layout.
std::optional<Schedule> ReadSchedule(const std::string& bytes) {
  if (bytes.find('\r') != std::string::npos) {
    ADD_FAILURE() << "a CR in the file";
    return std::nullopt;
  }
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (bytes.empty() || bytes.back() != '\n') {
    ADD_FAILURE() << "the last line has no LF";
    return std::nullopt;
  }
  auto fields = [](const std::string& line) {
    std::vector<std::string> out;
    std::istringstream words(line);
    for (std::string w; words >> w;) out.push_back(w);
    return out;
  };
  auto integer = [](const std::string& text, int64_t& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    return *end == '\0';
  };
  Schedule s;
  const std::vector<std::string> header = fields(lines.at(0));
  int64_t n = 0;
  if (header.size() != 4 || !integer(header[0], n) || header[1] != "0" || header[2] != "0" ||
      header[3] != "0") {
    ADD_FAILURE() << "header: " << lines[0];
    return std::nullopt;
  }
  s.n = static_cast<int32_t>(n);
  const size_t activities = static_cast<size_t>(n) + 2;
  if (lines.size() != 1 + 2 * activities + 1) {
    ADD_FAILURE() << lines.size() << " lines for " << n << " activities";
    return std::nullopt;
  }
  s.arcs.resize(activities);
  s.durations.resize(activities);
  for (size_t j = 0; j < activities; ++j) {
    const std::vector<std::string> f = fields(lines[1 + j]);
    int64_t id = 0, count = 0;
    if (f.size() < 3 || !integer(f[0], id) || id != static_cast<int64_t>(j) || f[1] != "1" ||
        !integer(f[2], count) || f.size() != 3 + 2 * static_cast<size_t>(count)) {
      ADD_FAILURE() << "precedence line of " << j << ": " << lines[1 + j];
      return std::nullopt;
    }
    for (int64_t k = 0; k < count; ++k) {
      int64_t to = 0, lag = 0;
      const std::string& bracketed = f[3 + count + k];
      if (!integer(f[3 + k], to) || to < 0 || to > n + 1 || bracketed.size() < 3 ||
          bracketed.front() != '[' || bracketed.back() != ']' ||
          !integer(bracketed.substr(1, bracketed.size() - 2), lag)) {
        ADD_FAILURE() << "successor " << k << " of " << j << ": " << lines[1 + j];
        return std::nullopt;
      }
      s.arcs[j].push_back({static_cast<int32_t>(to), lag});
    }
  }
  for (size_t j = 0; j < activities; ++j) {
    const std::vector<std::string> f = fields(lines[1 + activities + j]);
    int64_t id = 0;
    if (f.size() != 3 || !integer(f[0], id) || id != static_cast<int64_t>(j) || f[1] != "1" ||
        !integer(f[2], s.durations[j])) {
      ADD_FAILURE() << "duration line of " << j << ": " << lines[1 + activities + j];
      return std::nullopt;
    }
  }
  if (!lines.back().empty()) {
    ADD_FAILURE() << "the resource line is not empty: " << lines.back();
    return std::nullopt;
  }
  return s;
}

// Earliest starts with S_to >= S_from + lag and S_0 = 0 (longest paths from activity 0);
// nothing when a positive cycle keeps them rising.
std::optional<std::vector<int64_t>> EarliestStarts(const Schedule& s) {
  constexpr int64_t kUnreached = INT64_MIN;
  std::vector<int64_t> start(s.arcs.size(), kUnreached);
  start[0] = 0;
  for (size_t round = 0; round <= s.arcs.size(); ++round) {
    bool changed = false;
    for (size_t j = 0; j < s.arcs.size(); ++j) {
      if (start[j] == kUnreached) continue;
      for (const Arc& arc : s.arcs[j]) {
        if (start[j] + arc.lag > start[arc.to]) {
          start[arc.to] = start[j] + arc.lag;
          changed = true;
        }
      }
    }
    if (!changed) return start;
  }
  return std::nullopt;
}

class RcpspMax : public testing::ScratchFolder {
 protected:
  std::string Written(ModelState& s) {
    s.constants.SettingsFileName = Path("net.sch");
    EXPECT_TRUE(ExportRcpspMax(s));
    return ReadBytes(Path("net.sch"));
  }
};

TEST_F(RcpspMax, ThreeNodeNetwork) {
  ModelState s(100);
  testing::BuildThreeNodes(s);
  EXPECT_EQ(Written(s),
            "3 0 0 0\n"
            "0 1 3 1 2 3 [0] [0] [0]\n"
            "1 1 3 2 3 4 [7] [2] [5]\n"
            "2 1 2 3 4 [0] [3]\n"
            "3 1 2 1 4 [-12] [4]\n"
            "4 1 0\n"
            "0 1 0\n"
            "1 1 5\n"
            "2 1 3\n"
            "3 1 4\n"
            "4 1 0\n"
            "\n");
}

// A successor reached by several relations is listed once with the largest lag, where its
// first relation stood: the others are implied, and a reader keeping one lag per pair must
// not lose the binding one. Pairs in opposite directions stay apart.
TEST_F(RcpspMax, OneLagPerPair) {
  ModelState s(100);
  testing::MarkComplete(s, 3, 10);
  // A negative id: maximum-type.
  for (const auto [from, to, lag] : {std::array{1, 2, 22},
                                     {1, 3, 4},
                                     {1, -2, -9},
                                     {1, -3, 6},
                                     {2, -1, -30},
                                     {2, 3, 0},
                                     {2, -3, 0},
                                     {3, 1, -5},
                                     {3, -1, -2},
                                     {3, 1, -7}})
    testing::AddRelation(s, from, to, lag);
  s.store.Weights[1].Duration = 3;
  s.store.Weights[2].Duration = 1;
  EXPECT_EQ(Written(s),
            "3 0 0 0\n"
            "0 1 3 1 2 3 [0] [0] [0]\n"
            "1 1 3 2 3 4 [22] [6] [3]\n"
            "2 1 3 1 3 4 [-30] [0] [1]\n"
            "3 1 2 1 4 [-2] [0]\n"
            "4 1 0\n"
            "0 1 0\n"
            "1 1 3\n"
            "2 1 1\n"
            "3 1 0\n"
            "4 1 0\n"
            "\n");
}

TEST_F(RcpspMax, NothingWithoutACompleteNetwork) {
  ModelState s(100);
  testing::BuildThreeNodes(s);
  s.flags.generationAborted = true;
  s.constants.SettingsFileName = Path("net.sch");
  EXPECT_FALSE(ExportRcpspMax(s));
  EXPECT_FALSE(std::filesystem::exists(Path("net.sch")));
  s.countTotals.Sch = 99;
  CountRcpspMax(s);
  EXPECT_EQ(s.countTotals.Sch, 0);
}

// Counts against written sizes: numbers of every width and sign, a full successor row, and a
// start line far longer than the sink's buffer.
TEST_F(RcpspMax, CountEqualsTheWrittenSize) {
  ModelState net(150'000);
  testing::MarkComplete(net, 18, 16 + 2);
  net.store.Weights[1].Duration = 2'147'483'647;
  for (int32_t k = 0; k < MaxSuccessors; ++k) {
    const int32_t to = 2 + k;
    testing::AddRelation(net, 1, k % 3 == 0 ? -to : to, (k - 8) * 134'217'727);
  }
  testing::AddRelation(net, 4, 5, INT32_MIN);
  testing::AddRelation(net, 6, -2, 0);
  for (const int32_t nodes : {18, 150'000}) {
    SCOPED_TRACE(nodes);
    net.settings.NumberOfNodes = nodes;
    net.store.UseNodes(nodes);
    net.result.NodeCount = nodes;
    const std::string text = Written(net);
    CountRcpspMax(net);
    EXPECT_EQ(net.countTotals.Sch, static_cast<int64_t>(text.size()));
    const std::optional<Schedule> read = ReadSchedule(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->arcs[0].size(), static_cast<size_t>(nodes));
    EXPECT_EQ(read->arcs[1].size(), 17u);
    EXPECT_EQ(read->arcs[4].front(), (Arc{5, INT32_MIN}));
    EXPECT_EQ(read->durations[1], 2'147'483'647);
  }
}

// On generated networks the file holds every relation plus the arcs from the start and to the
// end; its earliest end is the project end of the run, and with a single critical path its
// earliest starts are the early potentials. A positive loop stays a positive cycle.
TEST_F(RcpspMax, GeneratedNetworksReadBack) {
  struct Case {
    bool single, connected, gtm;
    int32_t noMix, edges, rateOfNegative, tightening;
  };
  int32_t withPotentials = 0, withLoop = 0, repeats = 0;
  for (const Case& c :
       {Case{true, true, false, 100, 600, 100, 50}, Case{false, false, false, 100, 600, 100, 50},
        Case{false, true, true, 50, 600, 5, 1000}, Case{true, true, false, 0, 900, 100, 50},
        Case{true, true, false, 100, 1800, 20, 10}}) {
    SCOPED_TRACE(::testing::Message()
                 << c.single << c.connected << c.gtm << c.noMix << " " << c.edges);
    ModelState s(400);
    s.settings.SingleCriticalPath = c.single;
    s.settings.ConnectedForSure = c.connected;
    s.settings.GTMSchemeFeatures = c.gtm;
    s.settings.NoMix = c.noMix;
    s.settings.RateOfNegative = c.rateOfNegative;
    s.settings.Tightening = c.tightening;
    testing::MakeRun(s, 300, c.edges, 4711);

    const std::optional<Schedule> read = ReadSchedule(Written(s));
    ASSERT_TRUE(read);
    const int32_t n = 300;
    ASSERT_EQ(read->n, n);
    for (int32_t j = 1; j <= n; ++j) {
      EXPECT_EQ(read->arcs[0][j - 1], (Arc{j, 0}));
      // Each successor once, where it first stood, with the largest of its lags.
      std::vector<Arc> expected;
      const SuccessorEntry& successors = s.store.Successors[j];
      for (int32_t k = 0; k < successors.Count; ++k) {
        const Arc arc{std::abs(successors.Slot[k]), s.store.Weights[j].Weight[k]};
        const auto same = std::find_if(expected.begin(), expected.end(),
                                       [&](const Arc& a) { return a.to == arc.to; });
        if (same == expected.end()) {
          expected.push_back(arc);
        } else {
          ++repeats;
          same->lag = std::max(same->lag, arc.lag);
        }
      }
      expected.push_back({n + 1, s.store.Weights[j].Duration});
      ASSERT_EQ(read->arcs[j], expected) << j;
      EXPECT_EQ(read->durations[j], s.store.Weights[j].Duration);
    }
    EXPECT_TRUE(read->arcs[n + 1].empty());
    EXPECT_EQ(read->durations[0], 0);
    EXPECT_EQ(read->durations[n + 1], 0);

    const std::optional<std::vector<int64_t>> starts = EarliestStarts(*read);
    if (s.maxEarly() > 0) {
      ++withPotentials;
      ASSERT_TRUE(starts);
      EXPECT_EQ((*starts)[n + 1], s.projectEnd());
      if (c.single) {
        for (int32_t j = 1; j <= n; ++j) ASSERT_EQ((*starts)[j], s.store.Potentials[j].Early) << j;
      }
    } else {
      ++withLoop;
      ASSERT_TRUE(s.result.HasBackwardRelation) << "no potentials without a loop";
      EXPECT_FALSE(starts) << "a positive loop read back without a positive cycle";
    }
  }
  EXPECT_GT(withPotentials, 0);
  EXPECT_GT(withLoop, 0);
  EXPECT_GT(repeats, 0) << "no pair with two relations";
}

}  // namespace
}  // namespace veskgen
