// Small hand-built networks and a private scratch folder for the file tests.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/ProjectDictionary.h"
#include "model/ModelState.h"
#include "model/NodeNames.h"

namespace veskgen::testing {

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

inline std::string DataFile(const std::string& name) {
  return std::string(VESKGEN_TEST_DATA) + "/files/" + name;
}

// Adds a relation from `from` to `to` (negative to: maximum-type) with its weight.
inline void AddRelation(ModelState& s, int32_t from, int32_t to, int32_t weight) {
  SuccessorEntry& e = s.store.Successors[from];
  s.store.Weights[from].Weight[e.Count] = weight;
  e.Slot[e.Count++] = to;
}

// Marks the network in the store as a finished, unaborted generation.
inline void MarkComplete(ModelState& s, int32_t nodes, int32_t edges) {
  s.store.UseNodes(nodes);
  s.settings.NumberOfNodes = nodes;
  s.settings.NumberOfEdges = edges;
  s.result.NodeCount = nodes;
  s.result.RelationCount = edges;
  s.result.TrialCount = edges;
  s.result.NameWidth = NameWidthFor(nodes);
  s.flags.generationStarted = true;
  s.flags.generationFinished = true;
}

// The three-node network of the worked examples: durations 5, 3, 4; 1->2 (7), 1->3 (2),
// 2->3 (0), 3->1 (-12, maximum-type); RangeOfWeight 10; potentials 0, 7, 7 both ways.
inline void BuildThreeNodes(ModelState& s) {
  MarkComplete(s, 3, 4);
  s.settings.RangeOfWeight = 10;
  s.store.Weights[1].Duration = 5;
  s.store.Weights[2].Duration = 3;
  s.store.Weights[3].Duration = 4;
  AddRelation(s, 1, 2, 7);
  AddRelation(s, 1, 3, 2);
  AddRelation(s, 2, 3, 0);
  AddRelation(s, 3, -1, -12);
  const int64_t early[] = {0, 0, 7, 7};
  for (int i = 1; i <= 3; ++i) s.store.Potentials[i] = {early[i], early[i]};
  s.SetMaxEarly(7);
  s.SetProjectEnd(7);
}

// A file size limit for this process while it lives, with SIGXFSZ ignored as the batch tool
// ignores it: a write beyond the limit then fails with EFBIG, part way through a file.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  sighandler_t previousHandler_;
};

// The names in a folder, hidden ones (temporary files) included, sorted.
// The file without the trailer line that carries the clock.
inline std::string WithoutTimeLine(const std::string& bytes) {
  std::istringstream in(bytes);
  std::string kept;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("{ Output Complete: ", 0) != 0) kept += line + "\n";
  }
  return kept;
}

inline std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A scratch folder that is also the working directory while the test runs.
class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = std::filesystem::temp_directory_path() / "veskgen-files-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }
  std::string Path(const std::string& name) const { return folder_ + "/" + name; }

  std::string folder_;
  std::filesystem::path previous_;
};

}  // namespace veskgen::testing
