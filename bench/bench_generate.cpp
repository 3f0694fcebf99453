// Times GenerateNetwork on a full-capacity store at the default size and at the largest one,
// with a kept seed (best of three runs), and prints a digest of the network so that faster code
// can be checked to give the same result, and the peak resident memory of the process.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <span>

#include "model/Generator.h"
#include "model/ModelState.h"

namespace {

using veskgen::ModelState;

// A multiply-xor hash over the 32-bit words of a table (every table here is made of them).
template <typename T>
uint64_t Digest(uint64_t h, std::span<const T> table) {
  static_assert(sizeof(T) % 4 == 0);
  const auto* words = reinterpret_cast<const uint32_t*>(table.data());
  for (size_t i = 0; i < table.size_bytes() / 4; ++i) h = (h ^ words[i]) * 0x9E3779B97F4A7C15ull;
  return h;
}

uint64_t NetworkDigest(const ModelState& s) {
  const size_t entries = static_cast<size_t>(s.settings.NumberOfNodes) + 1;
  const auto& st = s.store;
  uint64_t h = 14695981039346656037ull;
  h = Digest<veskgen::SuccessorEntry>(h, st.Successors.first(entries));
  h = Digest<veskgen::LayoutEntry>(h, st.Layout.first(entries));
  h = Digest<veskgen::PotentialEntry>(h, st.Potentials.first(entries));
  h = Digest<int32_t>(h, st.OriginalId.first(entries));
  h = Digest<int32_t>(h, st.PredecessorCount.first(entries));
  h = Digest<int32_t>(h, st.SuccessorCount.first(entries));
  const uint32_t seed = s.random.Seed;
  return Digest<uint32_t>(h, std::span<const uint32_t>(&seed, 1));
}

double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3 + usage.ru_stime.tv_sec * 1e3 +
         usage.ru_stime.tv_usec / 1e3;
}

long PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

struct Size {
  int32_t nodes;
  int32_t edges;
  int32_t noMix;
};

}  // namespace

int main() {
  ModelState s;  // full capacity, as the program holds it
  std::printf("store of %d nodes created, peak RSS %ld MB\n", s.store.Capacity(), PeakRssMb());
  std::printf("%10s %10s %6s %10s %10s %10s %10s %18s %10s\n", "nodes", "edges", "NoMix",
              "relations", "trials", "wall ms", "CPU ms", "digest", "peak MB");
  for (const Size size : {Size{100'000, 200'000, 100}, Size{2'000'000, 10'000'000, 100},
                          Size{2'000'000, 10'000'000, 50}}) {
    s.settings.NumberOfNodes = size.nodes;
    s.settings.NumberOfEdges = size.edges;
    s.settings.NoMix = size.noMix;
    s.settings.KeepRandomSeed = true;
    s.settings.RandomSeed = 20210503;
    // Best of three, as the machine may be shared.
    double ms = 1e300;
    double cpu = 1e300;
    int32_t relations = 0;
    for (int run = 0; run < 3; ++run) {
      const double cpuStart = CpuMs();
      const auto start = std::chrono::steady_clock::now();
      relations = veskgen::GenerateNetwork(s);
      const auto wall = std::chrono::steady_clock::now() - start;
      ms = std::min(ms, std::chrono::duration<double, std::milli>(wall).count());
      cpu = std::min(cpu, CpuMs() - cpuStart);
    }
    std::printf("%10d %10d %6d %10d %10d %10.1f %10.1f %18" PRIx64 " %10ld\n", size.nodes,
                size.edges, size.noMix, relations, s.result.TrialCount, ms, cpu, NetworkDigest(s),
                PeakRssMb());
  }
  return 0;
}
