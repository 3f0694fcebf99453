/*
 * Writes one generated network as an RCPSP/max ".sch" file, a JSON instance and a MiniZinc ".dzn"
 * file. Each file is parsed back by a small reader of its own into a common Instance, and the
 * three Instances must be equal. Each pair of activities must appear once, with the largest lag
 * among the network's relations between them, and the predicted sizes must equal the written
 * files. Further tests check the JSON seed and typed settings, how JsonValueText types and escapes
 * values, that nothing is written for an aborted network, and the exact data for the three-node
 * network.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "FilesFixture.h"
#include "files/FileError.h"
#include "files/JsonInstanceExport.h"
#include "files/LineSink.h"
#include "files/MiniZincDataExport.h"
#include "files/RcpspMaxExport.h"
#include "files/SettingsFile.h"
#include "instance/Resources.h"
#include "support/GeneratedRun.h"

namespace veskgen {
namespace {

using testing::ReadBytes;

// An instance as the three solver files give it, read by readers of their own layouts.
struct Instance {
  std::vector<int64_t> duration;                       // 1..N at 0..N-1
  std::vector<std::vector<int64_t>> demand;            // [activity - 1][resource]
  std::vector<int64_t> capacity;                       // per resource
  std::map<std::pair<int64_t, int64_t>, int64_t> lag;  // (from, to) -> lag, real activities
  size_t relations = 0;                                // as listed, repeats included
  // The defaulted equality compares every field, including the relation count, so a file that
  // lists a pair twice does not match one that lists it once.
  bool operator==(const Instance&) const = default;
};

// ".sch": header N K 0 0; per activity 0..N+1 "j 1 s succ... [lag]..."; per activity
// "j 1 d r_1..r_K"; the K capacities. The dummies' arcs are left out.
Instance FromSch(const std::string& bytes) {
  // Words are read one at a time across line ends, so only the order of the numbers matters.
  // std::stoll throws on a word that is not a number.
  std::istringstream in(bytes);
  const auto next = [&] {
    std::string word;
    in >> word;
    // A lag is written in brackets, so the first and last characters are dropped: "[7]" reads as
    // 7.
    if (!word.empty() && word.front() == '[') word = word.substr(1, word.size() - 2);
    return std::stoll(word);
  };
  Instance s;
  const int64_t n = next(), k = next();
  next(), next();
  // Activity 0 and activity n + 1 are the dummies. All successors of an activity come before its
  // lags, so "1 1 2 2 3 [7] [2]" gives lag 7 for (1, 2) and lag 2 for (1, 3).
  for (int64_t j = 0; j <= n + 1; ++j) {
    EXPECT_EQ(next(), j);
    EXPECT_EQ(next(), 1);
    const int64_t count = next();
    std::vector<int64_t> to(static_cast<size_t>(count));
    for (int64_t& t : to) t = next();
    for (const int64_t t : to) {
      const int64_t lag = next();
      // The lags of dummy arcs are still read, to keep the word stream aligned, but they are not
      // stored.
      if (j == 0 || t == n + 1) continue;
      s.lag[{j, t}] = lag;
      ++s.relations;
    }
  }
  for (int64_t j = 0; j <= n + 1; ++j) {
    EXPECT_EQ(next(), j);
    EXPECT_EQ(next(), 1);
    const int64_t d = next();
    std::vector<int64_t> demands(static_cast<size_t>(k));
    for (int64_t& r : demands) r = next();
    // The dummies' durations and demands are read but not kept, so activity j is stored at index j
    // - 1.
    if (j == 0 || j == n + 1) continue;
    s.duration.push_back(d);
    s.demand.push_back(demands);
  }
  for (int64_t r = 0; r < k; ++r) s.capacity.push_back(next());
  return s;
}

Instance FromJson(const std::string& bytes) {
  const nlohmann::json json = nlohmann::json::parse(bytes);
  Instance s;
  int64_t id = 0;
  for (const auto& activity : json.at("activities")) {
    // Activity ids must run 1, 2, 3 and so on in file order, matching the positions they are
    // stored at.
    EXPECT_EQ(activity.at("id").get<int64_t>(), ++id);
    s.duration.push_back(activity.at("duration").get<int64_t>());
    s.demand.push_back(activity.at("demands").get<std::vector<int64_t>>());
  }
  for (const auto& relation : json.at("relations")) {
    // A repeated pair would overwrite the map entry but still raise the count, so the equality
    // check catches repeats.
    s.lag[{relation.at("from").get<int64_t>(), relation.at("to").get<int64_t>()}] =
        relation.at("lag").get<int64_t>();
    ++s.relations;
  }
  s.capacity = json.at("capacities").get<std::vector<int64_t>>();
  return s;
}

// ".dzn": "name = value;" items after "%" comments; arrays read as their integers in order.
Instance FromDzn(const std::string& bytes) {
  std::map<std::string, std::vector<int64_t>> items;
  std::istringstream lines(bytes);
  std::string text;
  // Comment lines starting with "%" are dropped; the other lines are joined with "\n" for the scan
  // below.
  for (std::string line; std::getline(lines, line);)
    if (line.empty() || line.front() != '%') text += line + "\n";
  // Scanned by hand: std::regex recurses once per character and overflows the stack on the
  // long values of a large instance.
  for (size_t at = 0;;) {
    const size_t equals = text.find(" = ", at);
    if (equals == std::string::npos) break;
    // The name starts after the last space or newline before " = "; if there is none, npos + 1
    // wraps to 0, the start of the text.
    const size_t nameStart = text.find_last_of(" \n", equals - 1) + 1;
    const size_t end = text.find(';', equals);
    EXPECT_NE(end, std::string::npos) << "an item without \";\"";
    if (end == std::string::npos) break;
    std::string value = text.substr(equals + 3, end - equals - 3);
    // array2d(1..a, 1..b, [...]): the values only.
    if (value.starts_with("array2d")) value = value.substr(value.find('['));
    std::vector<int64_t>& numbers = items[text.substr(nameStart, equals - nameStart)];
    for (size_t i = 0; i < value.size();) {
      // A "-" counts as a sign only when a digit follows it; every other non-digit, such as ",",
      // "|" or "[", is skipped.
      const bool minus = value[i] == '-' && i + 1 < value.size() &&
                         std::isdigit(static_cast<unsigned char>(value[i + 1]));
      if (!minus && !std::isdigit(static_cast<unsigned char>(value[i]))) {
        ++i;
        continue;
      }
      size_t used = 0;
      numbers.push_back(std::stoll(value.substr(i), &used));
      i += used;
    }
    at = end + 1;
  }
  Instance s;
  // Single values are read as one-element lists, so element 0 holds the count.
  const auto n = static_cast<size_t>(items.at("n_activities").at(0));
  const auto k = static_cast<size_t>(items.at("n_resources").at(0));
  s.duration = items.at("duration");
  EXPECT_EQ(s.duration.size(), n);
  const std::vector<int64_t>& demand = items.at("demand");
  EXPECT_EQ(demand.size(), n * k);
  // The flat demand list is in row order, k values per activity: with k = 3, activity j takes
  // elements 3j to 3j + 2.
  for (size_t j = 0; j < n; ++j)
    s.demand.emplace_back(demand.begin() + static_cast<ptrdiff_t>(j * k),
                          demand.begin() + static_cast<ptrdiff_t>((j + 1) * k));
  s.capacity = items.at("capacity");
  const std::vector<int64_t>& relation = items.at("relation");
  EXPECT_EQ(relation.size() % 3, 0u);
  // Relations come as (from, to, lag) triples, so "1,2,7|1,3,2" gives lag 7 for (1, 2) and lag 2
  // for (1, 3); the r + 2 bound ignores a trailing partial triple.
  for (size_t r = 0; r + 2 < relation.size(); r += 3) {
    s.lag[{relation[r], relation[r + 1]}] = relation[r + 2];
    ++s.relations;
  }
  return s;
}

class SolverFiles : public testing::ScratchFolder {};

// The three files of one instance, with and without resources, give the same activities,
// relations and capacities; each pair once, with the largest lag of the network's relations
// between them; every count equals the file written.
TEST_F(SolverFiles, DescribeTheSameInstance) {
  ModelState s(400);
  // With GTM features, the generator makes pairs linked by more than one relation, which the
  // deduplication must merge.
  s.settings.GTMSchemeFeatures = true;  // pairs with two relations
  s.settings.NoMix = 50;
  s.settings.RateOfNegative = 5;
  testing::MakeRun(s, 300, 600, 4711);
  for (int32_t j = 1; j <= 300; ++j) s.store.Weights[j].Duration = j % 7;  // GTM leaves 0
  // The resource draw gives three capacities, which is checked below.
  const ResourceAssignment resources = AssignResources(s, {3, 0.5, 1, 10, 0.5}, 4711);

  // The expected lag for each pair is the largest weight among its relations. The target's sign is
  // dropped with std::abs, so slots of either sign fall on the same pair.
  std::map<std::pair<int64_t, int64_t>, int64_t> largest;
  size_t relations = 0;
  for (int32_t j = 1; j <= 300; ++j) {
    const SuccessorEntry& successors = s.store.Successors[j];
    for (int32_t k = 0; k < successors.Count; ++k) {
      const auto [it, added] =
          largest.try_emplace({j, std::abs(successors.Slot[k])}, s.store.Weights[j].Weight[k]);
      if (!added) it->second = std::max<int64_t>(it->second, s.store.Weights[j].Weight[k]);
      ++relations;
    }
  }
  // At least one pair must carry two relations, otherwise the largest-lag rule is never exercised.
  ASSERT_LT(largest.size(), relations) << "no pair with two relations";

  // The same checks run once with resources and once with a null assignment, which gives no
  // capacities.
  for (const ResourceAssignment* drawn :
       {&resources, static_cast<const ResourceAssignment*>(nullptr)}) {
    SCOPED_TRACE(drawn != nullptr ? "with resources" : "without");
    const SolverFileInputs inputs{drawn, {}};
    ASSERT_TRUE(WriteRcpspMaxFile(s, Path("i.sch"), drawn));
    ASSERT_TRUE(WriteJsonInstanceFile(s, Path("i.json"), inputs));
    ASSERT_TRUE(WriteMiniZincDataFile(s, Path("i.dzn"), inputs));
    const std::string json = ReadBytes(Path("i.json")), dzn = ReadBytes(Path("i.dzn"));
    EXPECT_EQ(JsonInstanceSize(s, inputs), static_cast<int64_t>(json.size()));
    EXPECT_EQ(MiniZincDataSize(s, inputs), static_cast<int64_t>(dzn.size()));
    // The JSON and MiniZinc files use LF line ends only.
    EXPECT_EQ(json.find('\r'), std::string::npos);
    EXPECT_EQ(dzn.find('\r'), std::string::npos);

    const Instance sch = FromSch(ReadBytes(Path("i.sch")));
    EXPECT_EQ(sch.lag, largest);
    // Each pair is listed once, so the relation count equals the number of distinct pairs.
    EXPECT_EQ(sch.relations, largest.size());
    EXPECT_EQ(sch.duration.size(), 300u);
    EXPECT_EQ(sch.capacity.size(), drawn != nullptr ? 3u : 0u);
    EXPECT_EQ(FromJson(json), sch);
    // All three readers must agree on every field, so the files describe one instance.
    EXPECT_EQ(FromDzn(dzn), sch);
  }
}

// The JSON names its seed and every setting the network was made from, typed, then the keys
// given beside them.
TEST_F(SolverFiles, JsonCarriesSeedAndSettings) {
  ModelState s(200);
  testing::MakeRun(s, 150, 300, -17);
  // Extra keys are given as text; the test below expects "0.5" as a number and the empty value as
  // null.
  const NamedValue keys[] = {
      {"Resources", "0"}, {"ResourceFactor", "0.5"}, {"RelationsPerNode", ""}};
  ASSERT_TRUE(WriteJsonInstanceFile(s, Path("i.json"), {nullptr, keys}));
  const nlohmann::json json = nlohmann::json::parse(ReadBytes(Path("i.json")));
  EXPECT_EQ(json.at("seed"), -17);
  const nlohmann::json& settings = json.at("settings");
  std::vector<std::string> names;
  for (const auto& [key, value] : settings.items()) names.push_back(key);
  std::vector<std::string> expected(SettingsKeys().begin(), SettingsKeys().end());
  expected.insert(expected.end(), {"Resources", "ResourceFactor", "RelationsPerNode"});
  std::sort(expected.begin(), expected.end());
  // nlohmann::json keeps object keys sorted by default, so the key names are compared with a
  // sorted list and not in written order.
  EXPECT_EQ(names, expected);  // the library sorts the keys
  EXPECT_EQ(settings.at("RandomSeed"), -17);
  EXPECT_EQ(settings.at("NumberOfNodes"), 150);
  EXPECT_EQ(settings.at("KeepRandomSeed"), true);
  EXPECT_EQ(settings.at("DistributionType"), "Constant");
  EXPECT_EQ(settings.at("ResourceFactor"), 0.5);
  EXPECT_TRUE(settings.at("RelationsPerNode").is_null());
  // Without a resource assignment, capacities is empty while all 150 activities are still listed.
  EXPECT_EQ(json.at("capacities").size(), 0u);
  EXPECT_EQ(json.at("activities").size(), 150u);
}

TEST(JsonValueText, TypesAndEscapes) {
  // Only "true", "false" and plain number forms are written bare, and an empty value becomes null.
  // Forms such as a leading zero, a trailing dot, a plus sign, a lone "-" or an incomplete
  // exponent become quoted strings, with quotes, backslashes and control characters escaped.
  const std::pair<std::string, std::string> cases[] = {{"true", "true"},
                                                       {"false", "false"},
                                                       {"", "null"},
                                                       {"0", "0"},
                                                       {"-17", "-17"},
                                                       {"0.25", "0.25"},
                                                       {"01", "\"01\""},
                                                       {"1.", "\"1.\""},
                                                       {"-", "\"-\""},
                                                       {"+3", "\"+3\""},
                                                       {"Beta", "\"Beta\""},
                                                       {"a\"b\\c", "\"a\\\"b\\\\c\""},
                                                       {"x\ty", "\"x\\u0009y\""},
                                                       {"TRUE", "\"TRUE\""},
                                                       {"1e-05", "1e-05"},
                                                       {"1e", "\"1e\""}};
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(JsonValueText(value), text) << value;
    // Every result must also be valid JSON on its own.
    EXPECT_NO_THROW(nlohmann::json::parse(text)) << text;
  }
}

// Without a complete network nothing is written or counted; a file that cannot be made is a
// FileError and leaves nothing.
TEST_F(SolverFiles, NothingWithoutACompleteNetwork) {
  ModelState s(100);
  testing::BuildThreeNodes(s);
  s.flags.generationAborted = true;
  EXPECT_FALSE(WriteJsonInstanceFile(s, Path("i.json")));
  EXPECT_FALSE(WriteMiniZincDataFile(s, Path("i.dzn")));
  EXPECT_EQ(JsonInstanceSize(s), 0);
  EXPECT_EQ(MiniZincDataSize(s), 0);
  EXPECT_FALSE(std::filesystem::exists(Path("i.json")));
  EXPECT_FALSE(std::filesystem::exists(Path("i.dzn")));
  s.flags.generationAborted = false;
  // A directory that does not exist makes the file impossible to create, which raises FileError.
  EXPECT_THROW(WriteJsonInstanceFile(s, Path("missing/i.json")), FileError);
  EXPECT_THROW(WriteMiniZincDataFile(s, Path("missing/i.dzn")), FileError);
}

// The three-node network in full: the layout a MiniZinc reader takes.
TEST_F(SolverFiles, ThreeNodeData) {
  ModelState s(100);
  testing::BuildThreeNodes(s);
  s.settings.RandomSeed = 9;
  ASSERT_TRUE(WriteMiniZincDataFile(s, Path("i.dzn")));
  const std::string dzn = ReadBytes(Path("i.dzn"));
  // The comparison starts at the first item, which skips the "%" header lines that carry the seed;
  // those lines are checked separately below.
  EXPECT_EQ(dzn.substr(dzn.find("\nn_activities")),
            "\nn_activities = 3;\n"
            "n_resources = 0;\n"
            "capacity = [];\n"
            "duration = [\n5,3,4,\n];\n"
            "demand = array2d(1..3, 1..0, []);\n"
            "relation = [|\n"
            "1,2,7|1,3,2\n|2,3,0\n|3,1,-12\n"
            "|];\n"
            "horizon = 14;\n");
  // The header names its source and the seed the network was made from.
  EXPECT_TRUE(dzn.starts_with("% RCPSP/max instance made by VeskGen "));
  EXPECT_NE(dzn.find(" from seed 9\n"), std::string::npos);
}

}  // namespace
}  // namespace veskgen
