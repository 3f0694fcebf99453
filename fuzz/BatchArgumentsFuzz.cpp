// The batch tool's command line, split at NUL bytes into arguments: what it accepts holds
// plain decimal numbers only, makes a set whose numbering closes, and every accepted output
// name expands for any seed and count.
#include <string>
#include <string_view>
#include <vector>

#include "FuzzChecks.h"
#include "app/Commands.h"
#include "app/ConcurrentExports.h"
#include "app/batch/BatchOptions.h"
#include "app/batch/OutputNames.h"

using namespace veskgen;

namespace {

// Accepts one optional sign followed by at least one digit: "-12" and "+7" pass, while "", "-",
// "1.5" and " 7" fail.
bool PlainDecimal(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words{"veskgen-batch"};
  std::string word;
  // Each NUL byte ends a word. "a\0b" gives "a" and "b"; "a\0" gives "a" and an empty word. Empty
  // input leaves only the program name.
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  if (size > 0) words.push_back(word);
  // argv points into words, so words must not change after this point. The list ends with a null
  // pointer like a real argv.
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  argv.push_back(nullptr);

  batch::BatchOptions options;
  const std::string error =
      batch::ParseBatchArguments(static_cast<int>(words.size()), argv.data(), options);
  // Rejected command lines are not checked; only what the parser accepts must hold.
  if (!error.empty()) return 0;
  // The bound i + 1 < size ensures that an option being checked still has a value word. The values
  // of -o and of the string options are skipped, so a value such as "--seed" is never taken for an
  // option.
  for (size_t i = 1; i + 1 < words.size(); ++i) {
    if (words[i] == "-o") {
      ++i;
    } else if (words[i] == "--set" || words[i] == "--shard" || words[i] == "--manifest" ||
               words[i] == "--summary" || words[i] == "--require") {
      ++i;
    } else if (words[i] == "--seed" || words[i] == "--count" || words[i] == "--new-weights" ||
               words[i] == "--tries") {
      fuzz::Require(PlainDecimal(words[++i]), "a number option took a value that is no number");
    }
  }
  fuzz::Require(options.count >= 1, "count");
  fuzz::Require(options.newWeights >= 0, "new weights");
  // The shard index must lie in 1..count, so a shard of 3 of 2 must have been rejected.
  fuzz::Require(options.shard.index >= 1 && options.shard.index <= options.shard.count, "shard");
  const batch::InstanceSet set(options.sets, options.count);
  fuzz::Require(set.instances() >= 1 && set.instances() <= batch::kMaxInstances, "set size");
  // The numbering closes when the last instance falls on the last cell and the last replicate.
  const batch::InstancePlace last = set.Place(set.instances());
  fuzz::Require(last.cell == set.cells() && last.replicate == options.count, "last place");
  // The last instance of the set, or the second of a set of two.
  const int64_t n = set.instances() > 1 ? set.instances() : 2;
  // A set of one instance gets a made-up second place, so that every pattern is also expanded as
  // if for a count above one.
  const batch::InstancePlace second =
      set.instances() > 1 ? set.Place(n) : batch::InstancePlace{2, 1, 2};
  for (const batch::Output& output : options.outputs) {
    fuzz::Require(output.filter >= 1 && output.filter <= kOutputFilterCount, "filter");
    // The extreme seeds and the sign boundary test that expansion works for any seed.
    for (int32_t seed : {INT32_MIN, -1, 0, INT32_MAX}) {
      const std::string one = batch::ExpandOutputName(output.pattern, {{1, 1, 1}, seed, 1});
      const std::string many = batch::ExpandOutputName(output.pattern, {second, seed, n});
      // The two names, first place with count 1 and second place with count n, must differ;
      // patterns containing "{" are exempt from this.
      fuzz::Require(one != many || output.pattern.find("{") != std::string::npos,
                    "a count above one names every network alike");
      // The expanded name's extension must still map to the writer the pattern chose.
      fuzz::Require(batch::OutputFilterOfExtension(many) == output.filter,
                    "the expanded name lost its writer");
    }
  }
  return 0;
}
