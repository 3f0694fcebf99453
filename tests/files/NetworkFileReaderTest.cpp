/*
 * Checks ReadNetwork on files written by the exporters and by hand. A three-node .sch with
 * resources has exact bytes and reads back K, capacities, demands, relations and durations. A
 * generated 300-node network in every file kind reads back as the store holds it. A file in the
 * published layout of other generators reads despite tabs, CR LF and mixed lag forms. Malformed
 * files raise NetworkFileError naming file, line and fault. RelationsOf flattens a graph's offset
 * rows into triples that compare against those AsFilesGiveThem builds from the store.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "FilesFixture.h"
#include "files/CommaSeparatedExport.h"
#include "files/NetworkFileReader.h"
#include "files/ProjectDictionary.h"
#include "files/RcpspMaxExport.h"
#include "files/ReportFile.h"
#include "instance/Resources.h"
#include "support/GeneratedRun.h"

namespace veskgen {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

// A relation as the reader gives it. A negative head marks a maximum-type relation; defaulted ==
// lets EXPECT_EQ compare vectors.
struct Relation {
  int32_t from, head, weight;
  bool operator==(const Relation&) const = default;
};

// Lets gtest print a Relation as "from->head (weight)" in failure messages.
void PrintTo(const Relation& r, std::ostream* out) {
  *out << r.from << "->" << r.head << " (" << r.weight << ")";
}

// first holds nodes + 2 offsets. The relations of node u are indices first[u] to first[u + 1] - 1.
// With 3 nodes, first needs 5 entries, and node 3 ends at first[4].
std::vector<Relation> RelationsOf(const RelationGraph& g) {
  std::vector<Relation> out;
  EXPECT_EQ(g.first.size(), static_cast<size_t>(g.nodes) + 2);
  for (int32_t u = 1; u <= g.nodes; ++u)
    for (int64_t i = g.first[u]; i < g.first[u + 1]; ++i)
      out.push_back({u, g.head[static_cast<size_t>(i)], g.weight[static_cast<size_t>(i)]});
  return out;
}

// The store's relations as a file gives them back: the kind from the sign of the weight.
std::vector<Relation> AsFilesGiveThem(const ModelState& s) {
  std::vector<Relation> out;
  for (int32_t u = 1; u <= s.N(); ++u) {
    const SuccessorEntry& e = s.store.Successors[u];
    for (int32_t k = 0; k < e.Count; ++k) {
      const int32_t w = s.store.Weights[u].Weight[k];
      // The head's sign follows the weight, not the stored slot. A slot of -5 with weight 0
      // becomes head 5, the loss the generated-network test allows.
      out.push_back({u, w < 0 ? -std::abs(e.Slot[k]) : std::abs(e.Slot[k]), w});
    }
  }
  return out;
}

// Splits on LF only. A file ending in LF gives no trailing empty line, but an empty last line
// before it does.
std::vector<std::string> LinesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class NetworkFileReader : public testing::ScratchFolder {};

// The three-node network with two resources, written and read back: exact bytes, then K,
// capacities and demands.
TEST_F(NetworkFileReader, ScheduleWithResourcesReadsBack) {
  ModelState s(100);
  testing::BuildThreeNodes(s);
  ResourceAssignment a;
  a.resources = 2;
  a.nodes = 3;
  a.perActivity = 1;
  // Activity i / perActivity + 1 uses resource[i] with demand[i]. Here activity 1 needs 4 of
  // resource 1, activity 2 needs 6 of resource 0, and activity 3 needs 9 of resource 1.
  a.resource = {1, 0, 1};
  a.demand = {4, 6, 9};
  a.capacity = {6, 11};
  ASSERT_TRUE(WriteRcpspMaxFile(s, Path("r.sch"), &a));
  const std::string bytes = ReadBytes(Path("r.sch"));
  // K = 2 in the header. Each duration line gets one demand column per resource, and capacities
  // end the file: activity 1 becomes "1 1 5 0 4".
  EXPECT_EQ(bytes,
            "3 2 0 0\n"
            "0 1 3 1 2 3 [0] [0] [0]\n"
            "1 1 3 2 3 4 [7] [2] [5]\n"
            "2 1 2 3 4 [0] [3]\n"
            "3 1 2 1 4 [-12] [4]\n"
            "4 1 0\n"
            "0 1 0 0 0\n"
            "1 1 5 0 4\n"
            "2 1 3 6 0\n"
            "3 1 4 0 9\n"
            "4 1 0 0 0\n"
            "6 11\n");
  // RcpspMaxSize predicts the written size exactly.
  EXPECT_EQ(RcpspMaxSize(s, &a), static_cast<int64_t>(bytes.size()));

  const NetworkFile file = ReadNetwork(Path("r.sch"));
  EXPECT_EQ(file.format, NetworkFormat::Schedule);
  EXPECT_FALSE(file.seed);
  EXPECT_EQ(file.resources.resources, 2);
  EXPECT_EQ(file.resources.capacity, (std::vector<int64_t>{6, 11}));
  EXPECT_EQ(file.resources.uses,
            (std::vector<ResourceSection::Use>{{1, 1, 4}, {2, 0, 6}, {3, 1, 9}}));
  EXPECT_EQ(RelationsOf(file.graph),
            (std::vector<Relation>{{1, 2, 7}, {1, 3, 2}, {2, 3, 0}, {3, -1, -12}}));
  EXPECT_EQ(file.graph.duration, (std::vector<int32_t>{0, 5, 3, 4}));
}

// One generated network in every file kind reads back as the store holds it, up to the kind
// of maximum-type relations of weight 0, which no file marks. The .sch with resources holds
// the same network bytes as the one without, and its resources read back as assigned.
TEST_F(NetworkFileReader, GeneratedNetworkInEveryFileKind) {
  ModelState s(400);
  s.settings.RateOfNegative = 5;
  s.settings.RangeOfWeight = 5;  // maximum-type relations of weight 0 come often
  testing::MakeRun(s, 300, 700, 4711);
  const std::vector<Relation> expected = AsFilesGiveThem(s);
  // Counts maximum-type relations of weight 0. Files read these back with a positive head, and at
  // least one must exist for the comparison to cover them.
  int32_t zeroMaximumType = 0;
  for (int32_t u = 1; u <= 300; ++u)
    for (int32_t k = 0; k < s.store.Successors[u].Count; ++k)
      zeroMaximumType += s.store.Successors[u].Slot[k] < 0 && s.store.Weights[u].Weight[k] == 0;
  ASSERT_GT(zeroMaximumType, 0) << "the case does not show the one loss of a file";

  const ProjectDictionary dictionary;
  ASSERT_TRUE(WritePlainFile(s, Path("n.Vesk")));
  ASSERT_TRUE(WriteExtendedFile(s, Path("n.VESKX")));
  ASSERT_TRUE(WriteReportTo(Path("n.VeskTXT"), s, dictionary, ReportKind::VeskTXT, {}));
  ASSERT_TRUE(WriteRcpspMaxFile(s, Path("n.sch")));
  const ResourceAssignment a = AssignResources(s, {4, 0.5, 1, 10, 0.5}, 4711);
  ASSERT_TRUE(WriteRcpspMaxFile(s, Path("r.sch"), &a));

  std::vector<int32_t> durations(1, 0);
  for (int32_t u = 1; u <= 300; ++u) durations.push_back(s.store.Weights[u].Duration);
  for (const char* name : {"n.Vesk", "n.VESKX", "n.VeskTXT", "n.sch", "r.sch"}) {
    SCOPED_TRACE(name);
    const NetworkFile file = ReadNetwork(Path(name));
    EXPECT_EQ(file.graph.nodes, 300);
    EXPECT_EQ(RelationsOf(file.graph), expected);
    EXPECT_EQ(file.graph.duration, durations);
    // Only the VeskTXT report carries a seed.
    EXPECT_EQ(file.seed.has_value(), std::string(name) == "n.VeskTXT");
  }
  EXPECT_EQ(ReadNetwork(Path("n.VeskTXT")).seed, 4711u);

  const NetworkFile withResources = ReadNetwork(Path("r.sch"));
  EXPECT_EQ(withResources.resources.resources, 4);
  EXPECT_EQ(withResources.resources.capacity, a.capacity);
  std::vector<ResourceSection::Use> uses;
  for (size_t i = 0; i < a.demand.size(); ++i)
    uses.push_back({static_cast<int32_t>(i / 2) + 1, a.resource[i], a.demand[i]});
  EXPECT_EQ(withResources.resources.uses, uses);

  // Line by line: the header's K, the extra columns of the duration lines and the capacities
  // are all that differ.
  const std::vector<std::string> plain = LinesOf(ReadBytes(Path("n.sch")));
  const std::vector<std::string> with = LinesOf(ReadBytes(Path("r.sch")));
  ASSERT_EQ(plain.size(), with.size());
  EXPECT_EQ(plain.front(), "300 0 0 0");
  EXPECT_EQ(with.front(), "300 4 0 0");
  for (size_t i = 1; i <= 302; ++i) ASSERT_EQ(plain[i], with[i]) << i;
  // Each duration line of the resource file starts with the plain line and adds four fields, one
  // per resource.
  for (size_t i = 303; i <= 604; ++i) {
    ASSERT_EQ(with[i].compare(0, plain[i].size(), plain[i]), 0) << i;
    ASSERT_EQ(std::count(with[i].begin() + static_cast<std::ptrdiff_t>(plain[i].size()),
                         with[i].end(), ' '),
              4)
        << i;
  }
  // The plain file ends with an empty resource line, the other with its capacities.
  EXPECT_EQ(plain.back(), "");
  EXPECT_NE(with.back(), "");
}

// A file in the published layout of other generators: a non-renewable resource counted in the
// header (its column skipped), tabs and runs of blanks, CR LF, lags with and without brackets,
// negative lags as maximum time lags, arcs of the dummies dropped, resources read.
TEST_F(NetworkFileReader, PublishedScheduleLayout) {
  // The header counts 4 activities, 2 renewable resources and 1 non-renewable. So duration lines
  // carry a third demand column, and capacities carry a third value (30), both skipped.
  WriteBytes(Path("p.SCH"),
             "4\t2  1 0 0\r\n"
             "0 1 2 1 2 [0] [0]\r\n"
             "1\t1\t2\t3\t5\t[3]\t[3]\r\n"
             "2 1 2 1 4 -4 6\r\n"
             "3 1 1 4 [ 2 ]\r\n"
             "4 1 2 2 5 [-1] [1]\r\n"
             "5 1 0\r\n"
             "\r\n"
             "0 1 0 0 0 0\r\n"
             "1 1 3 2 0 7\r\n"
             "2 1 6 1 1 0\r\n"
             "3 1 2 0 5 8\r\n"
             "4 1 1 3 0 0\r\n"
             "5 1 0 0 0 0\r\n"
             "4 5 30\r\n");
  const NetworkFile file = ReadNetwork(Path("p.SCH"));
  // Activity 2's unbracketed -4 lag to 1 reads as head -1. "[ 2 ]" with blanks still gives 2.
  // Every arc from activity 0 or into activity 5 is gone.
  EXPECT_EQ(RelationsOf(file.graph),
            (std::vector<Relation>{{1, 3, 3}, {2, -1, -4}, {2, 4, 6}, {3, 4, 2}, {4, -2, -1}}));
  EXPECT_EQ(file.graph.duration, (std::vector<int32_t>{0, 3, 6, 2, 1}));
  EXPECT_EQ(file.resources.resources, 2);
  EXPECT_EQ(file.resources.capacity, (std::vector<int64_t>{4, 5}));
  // Zero demands are not listed. Activity 2 uses both resources.
  EXPECT_EQ(file.resources.uses, (std::vector<ResourceSection::Use>{
                                     {1, 0, 2}, {2, 0, 1}, {2, 1, 1}, {3, 1, 5}, {4, 0, 3}}));
}

// Malformed files name the line and the fault; a header that claims 2^31 activities ends
// with the file, after allocating for what is there.
TEST_F(NetworkFileReader, MalformedFilesNameTheLine) {
  const std::string vesk = "Number of activities\n2\nNumber of relationships\n1\nName, Duration\n";
  struct Case {
    const char* name;
    std::string bytes;
    int64_t line;
    const char* reason;
  };
  // A header claiming 2147483645 activities still fails only when the file ends. The line-0 cases
  // reject the whole file, not one line.
  const Case cases[] = {
      {"a.sch", "2147483645 0 0 0\n0 1 0\n", 3, "ends before"},
      {"b.sch", "2 0 0 0\n0 1 1 1 [0]\n1 1 1 3 [5 6]\n", 3, "multi-mode"},
      {"c.sch", "2 0 0 0\n0 1 2 1 2 [0]\n", 2, "fields after the count"},
      {"d.sch", "2 0 0 0\n0 1 0\n1 1 1 7 [1]\n", 3, "outside 0..3"},
      {"e.sch", "2 0 0 0\n0 1 0\n2 1 0\n", 3, "expected the successors of activity 1"},
      {"f.sch", "2 1 0 0\n0 1 0\n1 1 0\n2 1 0\n3 1 0\n0 1 0 0\n1 1 2\n", 7, "demands"},
      {"g.sch", "2 0 0 0\n0 1 0\n1 1 0\n2 1 0\n3 1 0\n0 1 0\n1 1 x\n", 7, "not an integer"},
      {"h.sch", "x 0\n", 1, "not an integer"},
      {"i.Vesk", vesk + "AAA,1\nAAB,2\nFrom, To, SSEquivalent\nAAA,AAC,3\n", 9, "AAC"},
      {"j.Vesk", vesk + "AAA,1\nAAA,2\n", 7, "twice"},
      {"k.Vesk", vesk + "AAA,1\n", 7, "ends before"},
      {"l.Vesk", "Number of activities\n2147483647\n", 2, "outside"},
      {"m.VeskX", "Number of activities\n1\nNumber of relationships\n0\nID,Name\n1,AAA,5\n", 6,
       "fields"},
      {"n.VeskTXT", "{ Vesk data }\nName\tDuration\nAAA\t1\tAAB+x\nAAB\t2\n", 3, "bad weight"},
      {"o.VeskTXT", "{ Test Settings }\n", 2, "Vesk data"},
      {"p.txt", "", 0, "not a network file"},
      {"p.VeskS", "{ Test Settings }\r\n", 0, "a settings file, not a network file"},
      // cut short, or holding other than the relations the header counts
      {"q.Vesk", vesk + "AAA,1\nAAB,2\nFrom, To, SSEquivalent\nAAA,AAB,1", 9, "cut short"},
      {"r.Vesk", vesk + "AAA,1\nAAB,2\nFrom, To, SSEquivalent\n\n", 10, "ends after 0 of the 1"},
      {"s.Vesk", vesk + "AAA,1\nAAB,2\nFrom, To, SSEquivalent\nAAA,AAB,1\nAAB,AAA,-2\n", 10,
       "more relations than the 1 of line 4"},
      {"t.VeskX",
       "Number of activities\r\n2\r\nNumber of relationships\r\n1\r\nID,Name\r\n"
       "1,AAA,5,,,,,,,,,,\r\n2,AAB,2,,,,,,,,,,\r\nFrom\r\nAAA,100,AAB,0,,,,,,3,,,,",
       9, "cut short"},
      // what a .sch may not hold, and messages that say what is wrong
      {"u.sch", "1 0 0 0\n0 1 1 1 [0]\n1 1 1 2 [3]\n2 1 0\n0 1 0\n1 1 -3\n2 1 0\n", 6,
       "a negative duration"},
      {"v.sch", "1 0 0 0\n0 1 1 1 [0]\n1 1 1 2 [3]\n2 1 1 1 [0]\n", 4,
       "the end dummy (activity 2) has successors"},
      {"v1.sch", "1 0\n0 1 1 1 [0]\n1 1 1 0 [1]\n", 3,
       "a relation into the dummy start (activity 0)"},
      {"v2.sch", "1 0\n0 1 1 1 [4]\n", 2, "a positive lag from the dummy start"},
      {"v3.Vesk", vesk + "AAA,-1\n", 6, "a negative duration"},
      {"v4.VeskTXT", "{ Vesk data }\nName\tDuration\nAAA\t-1\n", 3, "a negative duration"},
      {"w.sch", "2 0 0 0\n0 1 2 1 2 [0 [0]\n", 2, "a \"[\" without \"]\""},
      {"x.sch", "99999999999999999999 0 0 0\n", 1, "too large"},
      {"y.sch", "\xEF\xBB\xBFx 0\r\n", 1, "not an integer: \"x\""},
      {"z.sch", "\x01\xC3 0\n", 1, "not an integer: \"\\x01\\xC3\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Path(c.name), c.bytes);
    try {
      ReadNetwork(Path(c.name));
      ADD_FAILURE() << "read without complaint";
    } catch (const NetworkFileError& error) {
      EXPECT_EQ(error.line(), c.line) << error.what();
      EXPECT_NE(error.detail().find(c.reason), std::string::npos) << error.what();
      EXPECT_EQ(error.fileName(), Path(c.name));
      // what() carries a "line N: " prefix exactly when the fault has a line number above 0.
      EXPECT_EQ(std::string(error.what()).find("line " + std::to_string(c.line) + ": ") !=
                    std::string::npos,
                c.line > 0)
          << error.what();
    }
  }
  // A missing file fails with FileError before any parsing.
  EXPECT_THROW(ReadNetwork(Path("missing.sch")), FileError);
}

}  // namespace
}  // namespace veskgen
