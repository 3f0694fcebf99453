#include "instance/CycleStructures.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "base/Rounding.h"
#include "base/SplitMix64.h"
#include "model/ModelState.h"
#include "model/NetworkStatistics.h"
#include "model/TimePotentials.h"

namespace veskgen {

namespace {

// The seed mixed with a tag of this use, so that no other stream seeded alike runs in step.
uint64_t StreamKey(uint32_t seed) {
  return SplitMix64(static_cast<uint64_t>(seed) << 32 | 0x4359434Cu).Next();
}

void Check(const CycleSettings& s) {
  if (!(s.share >= 0 && s.share <= 1)) throw std::invalid_argument("cycle share outside 0..1");
  if (s.size < 2) throw std::invalid_argument("cycle size below 2");
  if (!(s.tightness >= 0 && s.tightness <= 1))
    throw std::invalid_argument("cycle tightness outside 0..1");
  if (!(s.maxLags >= 0 && s.maxLags <= MaxSuccessors))
    throw std::invalid_argument("maximum lags per node outside 0..16");
}

bool PotentialsAreASchedule(const ModelState& s) {
  return s.result.TrialCount > 0 && s.flags.potentialsFinished && !s.flags.potentialsAborted &&
         !s.flags.abortRequested && s.maxEarly() > 0;
}

// One maximum-type step of the generator's signed tally.
void TallyMaximumType(int32_t& tally) {
  tally = tally <= 0 ? tally - 1 : tally + 1;
}

// The closing lag of v -> u from the schedule; 0 when it does not fit a weight.
int32_t ClosingWeight(const NetworkStore& store, int32_t u, int32_t v, double tightness) {
  const PotentialEntry& pu = store.Potentials[u];
  const PotentialEntry& pv = store.Potentials[v];
  const int64_t gap = pv.Early - pu.Early;
  const int64_t room = RoundHalfEven((1 - tightness) * static_cast<double>(pv.Late - pv.Early));
  constexpr int64_t kMost = std::numeric_limits<int32_t>::max();
  if (gap < 0 || gap > kMost) return 0;
  return static_cast<int32_t>(-std::clamp<int64_t>(gap + std::max<int64_t>(room, 0), 1, kMost));
}

bool MinimumLag(const SuccessorEntry& e, const WeightEntry& w, int32_t k) {
  return e.Slot[k] > 0 && w.Weight[k] >= 0;
}

// What the drawing reads of a position.
enum PositionFlag : uint8_t {
  kSink = 1,
  kFull = 2,  // 16 relations: no room for a closing
  kSource = 4,
  kInBlock = 8,  // a node of a cycle component, the run's or a group
};
constexpr uint8_t kNoHead = kSink | kSource | kInBlock;

// What a group's scan marks of a position.
enum ScanMark : uint8_t {
  kByMinimumLag = 1,  // reached from a member by a minimum lag
  kReached = 2,       // reached from a member
  kTainted = 4,       // reached from a node reached from the group that is not in it
  kMember = 8,
  kReachesGroup = 16,
  kDone = 32,  // taken from the reached
};

// By node: the most members a group grown from it was allowed last, and how many it got.
struct Grown {
  int32_t most;
  int32_t size;
};

// A position on its way to its place when a group becomes a block.
struct Moved {
  int32_t node;
  int32_t toEnd;  // its block's end, from it
  uint8_t flags;
};

}  // namespace

// Everything a drawing uses, kept from one network to the next, so that a set of small
// networks allocates nothing after its first.
//
// The network in a topological order of its strongly connected components in which each
// component's nodes lie side by side (a block), so that every relation outside a block runs
// forward. By position: the node, one past the last position of its block (its own position + 1
// outside a block) and its flags; by node, its position and the node the search reached it
// from (0: none).
struct CycleDrawer::Memory {
  std::vector<int32_t> nodeAt;
  std::vector<int32_t> positionOf;
  std::vector<int32_t> blockEnd;
  std::vector<uint8_t> flags;
  std::vector<int32_t> reachedFrom;
  // The search's: discovery number and low link by node, the nodes whose relations are being
  // followed, the nodes in no complete component yet.
  std::vector<std::pair<int32_t, int32_t>> search;
  std::vector<std::pair<int32_t, int32_t>> frames;  // node, next slot
  std::vector<int32_t> open;
  // A group's scan: marks by position, valid while their stamp is the group's.
  std::vector<uint32_t> stamp;
  std::vector<uint8_t> mark;
  uint32_t current = 0;
  std::vector<uint64_t> reached;  // a bit a position of the window, from the head's
  std::vector<int32_t> members;   // by position, ascending; the first is the head
  std::vector<int32_t> leaves;
  std::vector<Moved> moved;
  // The drawing's.
  std::vector<int32_t> pool;
  std::vector<Grown> grown;
  std::vector<int32_t> group;
};

namespace {

using Memory = CycleDrawer::Memory;

// From this many nodes on the tables lie beyond the caches: the records a step will read are
// asked for ahead.
constexpr int64_t kAskAheadFrom = 1 << 15;

// A depth-first search over every relation that finds the strongly connected components as it
// goes (Tarjan): they are complete in reverse topological order, each taking the positions
// below the last given. Returns the nodes in components of more than one.
int64_t OrderByComponents(const NetworkStore& store, int32_t n, Memory& m) {
  // A complete node has the discovery number kDone, which lowers no low link.
  constexpr int32_t kDone = std::numeric_limits<int32_t>::max();
  auto& search = m.search;
  search.assign(static_cast<size_t>(n) + 1, {0, 0});
  m.nodeAt.resize(static_cast<size_t>(n));
  m.positionOf.resize(static_cast<size_t>(n) + 1);
  m.blockEnd.resize(static_cast<size_t>(n));
  m.flags.resize(static_cast<size_t>(n));
  m.reachedFrom.assign(static_cast<size_t>(n) + 1, 0);
  m.frames.clear();
  m.open.clear();
  int64_t inComponents = 0;
  int32_t discovered = 0;
  int32_t position = n;
  const auto place = [&](int32_t x, int32_t end, uint8_t flags) {
    const int32_t p = --position;
    m.nodeAt[p] = x;
    m.positionOf[x] = p;
    m.blockEnd[p] = end;
    m.flags[p] = flags;
    search[x].first = kDone;
  };
  const auto discover = [&](int32_t y) {
    ++discovered;
    search[y] = {discovered, discovered};
    m.open.push_back(y);
    m.frames.push_back({y, 0});
  };
  const bool askAhead = n >= kAskAheadFrom;
  for (int32_t root = 1; root <= n; ++root) {
    if (search[root].first != 0) continue;
    discover(root);
    while (!m.frames.empty()) {
      const int32_t x = m.frames.back().first;
      int32_t& next = m.frames.back().second;
      const SuccessorEntry& e = store.Successors[x];
      if (askAhead && next == 0) {
        // Every head is looked at soon: ask for them at once, so that the misses overlap.
        for (int32_t k = 0; k < e.Count; ++k) {
          const int32_t z = std::abs(e.Slot[k]);
          __builtin_prefetch(&search[z]);
          PrefetchRecords(store, z);
        }
      }
      int32_t y = 0;
      while (next < e.Count) {
        const int32_t z = std::abs(e.Slot[next++]);
        if (search[z].first == 0) {
          y = z;
          break;
        }
        search[x].second = std::min(search[x].second, search[z].first);
      }
      if (y != 0) {
        m.reachedFrom[y] = x;
        discover(y);
        continue;
      }
      m.frames.pop_back();
      const int32_t low = search[x].second;
      if (!m.frames.empty()) {
        int32_t& parentLow = search[m.frames.back().first].second;
        parentLow = std::min(parentLow, low);
      }
      if (low != search[x].first) continue;
      if (m.open.back() == x) {
        m.open.pop_back();
        place(x, position,
              static_cast<uint8_t>((e.Count == 0 ? kSink : 0) |
                                   (e.Count >= MaxSuccessors ? kFull : 0) |
                                   (store.PredecessorCount[x] == 0 ? kSource : 0)));
        continue;
      }
      const int32_t end = position;
      int32_t z;
      do {
        z = m.open.back();
        m.open.pop_back();
        place(z, end, kInBlock);
        ++inComponents;
      } while (z != x);
    }
  }
  return inComponents;
}

// A group reads positions up to this many times its aim after its head, and takes this many
// times its aim from the nodes reached.
constexpr int64_t kWidth = 8;

// One group at a time: grown from its head over the positions after it, then cut to fit its
// closings, then made a block.
class GroupScan {
 public:
  GroupScan(const NetworkStore& store, Memory& m, double tightness)
      : store_(store),
        m_(m),
        tightness_(tightness),
        askAhead_(static_cast<int64_t>(m.nodeAt.size()) >= kAskAheadFrom) {
    const size_t n = m.nodeAt.size();
    if (m.stamp.size() < n) {
      m.stamp.resize(n, 0);
      m.mark.resize(n, 0);
    }
  }

  const std::vector<int32_t>& Members() const { return m_.members; }
  const std::vector<int32_t>& Leaves() const { return m_.leaves; }
  // The reached nodes taken by every group grown so far.
  int64_t Work() const { return work_; }

  // The nodes reached from first by minimum lags through nodes of the group, taken in the order
  // up to most of them. A node reached from the group that cannot join it (a sink, reached by
  // another relation, or of a cycle component) taints all it reaches, which then stays out:
  // every path between two members then runs through members alone, so closing the group makes
  // it a component of exactly its members.
  void Grow(int32_t first, int64_t most) {
    NextStamp();
    m_.members.assign(1, first);
    Mark(first) = kMember | kDone;
    first_ = first;
    limit_ = static_cast<int32_t>(
        std::min<int64_t>(static_cast<int64_t>(m_.nodeAt.size()), first + kWidth * (most + 1)));
    m_.reached.assign(static_cast<size_t>(limit_ - first) / 64 + 1, 0);
    Spread(first, first + 1, true);
    // The nodes reached, in the order; only they can join or taint. What is reached lies
    // after what is taken, so one pass over the window's words finds them all.
    int64_t budget = kWidth * (most + 1);
    for (size_t word = 0; word < m_.reached.size() && budget > 0; ++word) {
      while (m_.reached[word] != 0 && static_cast<int64_t>(m_.members.size()) < most &&
             budget-- > 0) {
        const uint64_t bits = m_.reached[word];
        const uint64_t rest = bits & (bits - 1);
        m_.reached[word] = rest;
        const int32_t p = first + static_cast<int32_t>(word * 64) + std::countr_zero(bits);
        if (askAhead_ && rest != 0)
          PrefetchRecords(store_, m_.nodeAt[p + std::countr_zero(rest) - std::countr_zero(bits)]);
        ++work_;
        Take(p);
      }
      if (static_cast<int64_t>(m_.members.size()) >= most) break;
    }
  }

  // Cuts the group before the first leaf (a member with no relation to another) that cannot
  // take a closing back to the head, and lists the leaves.
  void FitClosings() {
    std::vector<int32_t>& members = m_.members;
    const int32_t head = m_.nodeAt[members[0]];
    for (bool cut = true; cut && members.size() >= 2;) {
      cut = false;
      m_.leaves.clear();
      for (size_t i = 1; i < members.size() && !cut; ++i) {
        const int32_t p = members[i];
        if (!IsLeaf(p)) continue;
        if ((m_.flags[p] & kFull) == 0 &&
            ClosingWeight(store_, head, m_.nodeAt[p], tightness_) != 0) {
          m_.leaves.push_back(p);
          continue;
        }
        // Members after p are reached only from members before them.
        for (size_t j = i; j < members.size(); ++j) Mark(members[j]) &= ~kMember;
        members.resize(i);
        cut = true;
      }
    }
  }

  // Makes the group a block: the positions from its head to its last member take, in their
  // order, first the nodes that reach the group, then the group, then the rest. No relation
  // runs from the rest to the group nor from the group to those before it, so the order stays
  // topological.
  void MakeBlock() {
    const int32_t first = m_.members.front();
    const int32_t last = m_.members.back();
    if (static_cast<int32_t>(m_.members.size()) == last - first + 1) {
      // Side by side already.
      for (int32_t p = first; p <= last; ++p) {
        m_.flags[p] |= kInBlock;
        m_.blockEnd[p] = last + 1;
      }
      return;
    }
    // Those that reach the group, from the end; a component as a whole at its last position.
    for (int32_t p = last - 1; p > first; --p) {
      if ((MarkOf(p) & kMember) != 0) continue;
      // The head lies in no block, so a block here starts after it.
      const int32_t from = (m_.flags[p] & kInBlock) != 0 ? BlockStart(p) : p;
      bool reaches = false;
      for (int32_t q = from; q <= p && !reaches; ++q) reaches = ReachesGroup(q, p + 1, last);
      if (reaches) {
        for (int32_t q = from; q <= p; ++q) Mark(q) |= kReachesGroup;
      }
      p = from;
    }
    m_.moved.clear();
    int32_t groupFirst = 0;
    int32_t groupEnd = 0;
    for (const uint8_t part : {uint8_t{kReachesGroup}, uint8_t{kMember}, uint8_t{0}}) {
      if (part == kMember) groupFirst = first + static_cast<int32_t>(m_.moved.size());
      for (int32_t p = first; p <= last; ++p) {
        if ((MarkOf(p) & (kReachesGroup | kMember)) == part)
          m_.moved.push_back({m_.nodeAt[p], m_.blockEnd[p] - p, m_.flags[p]});
      }
      if (part == kMember) groupEnd = first + static_cast<int32_t>(m_.moved.size());
    }
    int32_t p = first;
    for (const Moved& moved : m_.moved) {
      m_.nodeAt[p] = moved.node;
      m_.positionOf[moved.node] = p;
      const bool inGroup = p >= groupFirst && p < groupEnd;
      m_.flags[p] = inGroup ? static_cast<uint8_t>(moved.flags | kInBlock) : moved.flags;
      m_.blockEnd[p] = inGroup ? groupEnd : p + moved.toEnd;
      ++p;
    }
  }

 private:
  // The node at p, reached: it joins the group or taints what it reaches; a component as a
  // whole, as all its nodes reach what any of them reaches.
  void Take(int32_t p) {
    uint8_t& mark = Mark(p);
    if ((mark & kDone) != 0) return;
    if ((m_.flags[p] & kInBlock) != 0) {
      const int32_t end = m_.blockEnd[p];
      const int32_t start = BlockStart(p);
      for (int32_t q = start; q < end; ++q) Mark(q) |= kDone;
      for (int32_t q = start; q < end; ++q) Spread(q, end, false);
      return;
    }
    mark |= kDone;
    const bool joins =
        (mark & (kByMinimumLag | kTainted)) == kByMinimumLag && (m_.flags[p] & kSink) == 0;
    if (joins) {
      mark |= kMember;
      m_.members.push_back(p);
    }
    Spread(p, p + 1, joins);
  }

  // The first position of the block that holds p: blocks lie side by side, each with an end
  // of its own.
  int32_t BlockStart(int32_t p) const {
    int32_t start = p;
    while (start > 0 && (m_.flags[start - 1] & kInBlock) != 0 &&
           m_.blockEnd[start - 1] == m_.blockEnd[p])
      --start;
    return start;
  }

  void NextStamp() {
    if (++m_.current == 0) {
      std::fill(m_.stamp.begin(), m_.stamp.end(), 0);
      m_.current = 1;
    }
  }
  uint8_t MarkOf(int32_t p) const { return m_.stamp[p] == m_.current ? m_.mark[p] : 0; }
  uint8_t& Mark(int32_t p) {
    if (m_.stamp[p] != m_.current) {
      m_.stamp[p] = m_.current;
      m_.mark[p] = 0;
    }
    return m_.mark[p];
  }

  // Marks what p reaches at from or after it, within the width: as a member, by kind of
  // relation; otherwise tainted.
  void Spread(int32_t p, int32_t from, bool member) {
    const int32_t x = m_.nodeAt[p];
    const SuccessorEntry& e = store_.Successors[x];
    const WeightEntry& w = store_.Weights[x];
    for (int32_t k = 0; k < e.Count; ++k) {
      const int32_t q = m_.positionOf[std::abs(e.Slot[k])];
      if (q < from || q >= limit_) continue;
      const auto offset = static_cast<uint32_t>(q - first_);
      m_.reached[offset >> 6] |= uint64_t{1} << (offset & 63);
      Mark(q) |= member ? (MinimumLag(e, w, k) ? kByMinimumLag | kReached : kReached) : kTainted;
    }
  }

  bool IsLeaf(int32_t p) const {
    const SuccessorEntry& e = store_.Successors[m_.nodeAt[p]];
    for (int32_t k = 0; k < e.Count; ++k) {
      const int32_t q = m_.positionOf[std::abs(e.Slot[k])];
      if (q > p && q <= m_.members.back() && (MarkOf(q) & kMember) != 0) return false;
    }
    return true;
  }

  // Whether the node at p has a relation to a member or to a node marked as reaching the group,
  // at from or after and up to last.
  bool ReachesGroup(int32_t p, int32_t from, int32_t last) const {
    const SuccessorEntry& e = store_.Successors[m_.nodeAt[p]];
    for (int32_t k = 0; k < e.Count; ++k) {
      const int32_t q = m_.positionOf[std::abs(e.Slot[k])];
      if (q >= from && q <= last && (MarkOf(q) & (kMember | kReachesGroup)) != 0) return true;
    }
    return false;
  }

  const NetworkStore& store_;
  Memory& m_;
  double tightness_;
  bool askAhead_;
  int32_t first_ = 0;  // the window of the group in hand: first_ .. limit_ - 1
  int32_t limit_ = 0;
  int64_t work_ = 0;
};

// The nodes a group is sought from after the one drawn, each the one the previous was reached
// from.
constexpr int32_t kClimbs = 4;

// The reached nodes the groups of one pass may take together, per node of the network: an
// ordinary drawing takes a few; aims far larger than the network gives would take without end.
constexpr int64_t kWorkPerNode = 32;

// The share of its aim a group must reach to be kept, pass by pass.
constexpr double kNearAim[] = {0.5, 0};

// Appends the closing relations of the group in the scan and records it.
void CloseGroup(NetworkStore& store, const Memory& m, double tightness, CycleStructuresMade& made,
                std::vector<int32_t>& group) {
  const int32_t head = m.nodeAt[m.members.front()];
  const size_t closingBegin = made.closings.size();
  for (const int32_t p : m.leaves) {
    const int32_t x = m.nodeAt[p];
    const CycleClosing c{head, x, ClosingWeight(store, head, x, tightness)};
    SuccessorEntry& tail = store.Successors[x];
    store.Weights[x].Weight[tail.Count] = c.weight;
    tail.Slot[tail.Count++] = -head;
    TallyMaximumType(store.SuccessorCount[x]);
    TallyMaximumType(store.PredecessorCount[head]);
    made.closings.push_back(c);
  }
  group.clear();
  for (const int32_t p : m.members) group.push_back(m.nodeAt[p]);
  std::sort(group.begin(), group.end());
  made.groups.push_back(
      {made.members.size(), group.size(), closingBegin, made.closings.size() - closingBegin});
  made.members.insert(made.members.end(), group.begin(), group.end());
}

// Draws the groups on the network laid out in m.
void DrawGroups(NetworkStore& store, int32_t n, const CycleSettings& settings, uint32_t seed,
                Memory& m, CycleStructuresMade& made) {
  SplitMix64 stream(StreamKey(seed));
  GroupScan scan(store, m, settings.tightness);
  m.pool.resize(static_cast<size_t>(n));
  m.grown.assign(static_cast<size_t>(n) + 1, Grown{0, 0});
  const int64_t sizeRange = 2 * static_cast<int64_t>(settings.size) - 3;  // aims 2 .. 2s - 2
  const int64_t largestAim = 2 * static_cast<int64_t>(settings.size) - 2;
  int64_t placed = made.nodesBefore;
  // What groups fell short of their aims goes to the next, up to the largest aim.
  int64_t owed = 0;
  // Passes over the free nodes in a random order, taking at first only groups that come near
  // their aim, so that small ones do not use up the room of large ones.
  for (const double near : kNearAim) {
    size_t left = 0;
    for (int32_t p = 0; p < n; ++p) {
      if ((m.flags[p] & kNoHead) == 0) m.pool[left++] = m.nodeAt[p];
    }
    const int64_t workLimit = scan.Work() + kWorkPerNode * (static_cast<int64_t>(n) + 32);
    while (placed + 2 <= made.goal && left > 0 && scan.Work() <= workLimit) {
      const size_t pick = static_cast<size_t>(stream.Below(left));
      const int32_t drawn = m.pool[pick];
      m.pool[pick] = m.pool[--left];
      if ((m.flags[m.positionOf[drawn]] & kInBlock) != 0) continue;
      const int64_t aim = 2 + static_cast<int64_t>(stream.Below(static_cast<uint64_t>(sizeRange)));
      // The last group may pass the goal by less than half its aim, rather than fall short of
      // it by as much.
      const int64_t missing = made.goal - placed;
      int64_t most = std::min(aim + owed, largestAim);
      if (most > 2 * missing) most = missing;
      // Few nodes reach many others: when the node drawn falls short, those it was reached
      // from are tried too, and the one that gives the largest group is taken. Groups only
      // take nodes away, so a node that gave no more than the best before, with as much room,
      // is passed over.
      int32_t best = 0;
      int32_t bestSize = 0;
      for (int32_t x = drawn, climbed = 0; x != 0 && climbed <= kClimbs && bestSize < most;
           x = m.reachedFrom[x], ++climbed) {
        const int32_t q = m.positionOf[x];
        if ((m.flags[q] & kInBlock) != 0) break;
        if ((m.flags[q] & kNoHead) != 0) continue;
        const Grown before = m.grown[x];
        if (before.most >= most && before.size <= bestSize) continue;
        scan.Grow(q, most);
        scan.FitClosings();
        const auto size = static_cast<int32_t>(scan.Members().size());
        m.grown[x] = {static_cast<int32_t>(most), size};
        if (size > bestSize) {
          best = x;
          bestSize = size;
        }
      }
      if (bestSize < 2 || bestSize < near * static_cast<double>(std::min(aim, most))) continue;
      if (m.nodeAt[scan.Members().front()] != best ||
          static_cast<int32_t>(scan.Members().size()) != bestSize) {
        scan.Grow(m.positionOf[best], most);
        scan.FitClosings();
      }
      CloseGroup(store, m, settings.tightness, made, m.group);
      placed += bestSize;
      owed = std::max<int64_t>(0, owed + aim - bestSize);
      scan.MakeBlock();
    }
  }
}

// Maximum lags inside the components made, until the network holds the number asked for.
void DrawMaximumLags(NetworkStore& store, int32_t n, const CycleSettings& settings, uint32_t seed,
                     CycleStructuresMade& made) {
  int64_t held = 0;
  for (int32_t u = 1; u <= n; ++u) {
    const SuccessorEntry& e = store.Successors[u];
    for (int32_t k = 0; k < e.Count; ++k) held += e.Slot[k] < 0 ? 1 : 0;
  }
  const int64_t goal = RoundHalfEven(settings.maxLags * n);
  const size_t members = made.members.size();
  if (held >= goal || made.groups.empty()) return;
  SplitMix64 stream(StreamKey(seed) ^ 0x4D41584Cull);
  constexpr int64_t kTriesPerLag = 32;
  for (int64_t tries = kTriesPerLag * (goal - held); held < goal && tries > 0; --tries) {
    const size_t i = static_cast<size_t>(stream.Below(members));
    // The group of member i: the last that begins at or before it.
    const auto group = std::prev(
        std::upper_bound(made.groups.begin(), made.groups.end(), i,
                         [](size_t at, const CycleGroup& g) { return at < g.memberBegin; }));
    const size_t other =
        group->memberBegin + static_cast<size_t>(stream.Below(group->memberCount - 1));
    const size_t j = other >= i ? other + 1 : other;
    int32_t u = made.members[i];
    int32_t v = made.members[j];
    const int64_t eu = store.Potentials[u].Early;
    const int64_t ev = store.Potentials[v].Early;
    if (ev < eu || (ev == eu && v < u)) std::swap(u, v);
    SuccessorEntry& tail = store.Successors[v];
    if (tail.Count >= MaxSuccessors) continue;
    if (std::any_of(tail.Slot, tail.Slot + tail.Count,
                    [u](int32_t slot) { return std::abs(slot) == u; }))
      continue;
    const int32_t weight = ClosingWeight(store, u, v, settings.tightness);
    if (weight == 0) continue;
    store.Weights[v].Weight[tail.Count] = weight;
    tail.Slot[tail.Count++] = -u;
    TallyMaximumType(store.SuccessorCount[v]);
    TallyMaximumType(store.PredecessorCount[u]);
    made.maxLags.push_back({u, v, weight});
    ++held;
  }
}

}  // namespace

CycleDrawer::CycleDrawer() : memory_(std::make_unique<Memory>()) {}
CycleDrawer::~CycleDrawer() = default;

CycleStructuresMade CycleDrawer::Add(ModelState& s, const CycleSettings& settings, uint32_t seed) {
  Check(settings);
  CycleStructuresMade made;
  if (!settings.on()) return made;
  if (!PotentialsAreASchedule(s)) {
    ComputeRunFigures(s);
    return made;
  }
  NetworkStore& store = s.store;
  const int32_t n = s.N();

  // The earliest-start schedule: with SingleCriticalPath off the run moved the nodes without
  // predecessors to their late potentials.
  const bool single = s.settings.SingleCriticalPath;
  if (!single) {
    s.settings.SingleCriticalPath = true;
    ComputeTimePotentials(s);
    s.settings.SingleCriticalPath = false;
    if (!PotentialsAreASchedule(s)) {
      ComputeTimePotentials(s);
      ComputeRunFigures(s);
      return made;
    }
  }
  made.drawn = true;
  made.nodesBefore = OrderByComponents(store, n, *memory_);
  made.goal = RoundHalfEven(settings.share * n);
  DrawGroups(store, n, settings, seed, *memory_, made);
  made.nodesPlaced = static_cast<int64_t>(made.members.size());
  if (settings.maxLags > 0) DrawMaximumLags(store, n, settings, seed, made);

  const auto added = static_cast<int32_t>(made.closings.size());
  s.result.RelationCount += added + static_cast<int32_t>(made.maxLags.size());
  s.result.BanditCount += added;
  for (const CycleClosing& c : made.maxLags)
    if (store.OriginalId[c.tail] > store.OriginalId[c.head]) ++s.result.BanditCount;
  if (added > 0 || !made.maxLags.empty() || !single) ComputeTimePotentials(s);
  ComputeRunFigures(s);
  return made;
}

CycleStructuresMade AddCycleStructures(ModelState& s, const CycleSettings& settings,
                                       uint32_t seed) {
  CycleDrawer drawer;
  return drawer.Add(s, settings, seed);
}

}  // namespace veskgen
