#include "instance/ResourceMeasures.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <queue>

#include "analysis/CycleComponents.h"
#include "analysis/Levels.h"
#include "analysis/MeasureControl.h"
#include "analysis/MeasuredGraph.h"
#include "instance/Resources.h"

namespace veskgen {

namespace {

constexpr int64_t kFar = std::numeric_limits<int64_t>::max();

void MeasureDemands(const DemandTable& t, const EarliestStart& schedule,
                    const std::vector<int32_t>& duration, ResourceMeasures& m) {
  const size_t k = static_cast<size_t>(t.resources);
  std::vector<int64_t> users(k, 0), demand(k, 0);
  // A duration times a demand takes up to 62 bits: their sum over 2,000,000 activities needs
  // more than 64.
  std::vector<__int128> work(k, 0);
  const int32_t n = static_cast<int32_t>(t.first.size()) - 2;
  for (int32_t j = 1; j <= n; ++j) {
    for (int64_t i = t.first[j]; i < t.first[j + 1]; ++i) {
      const size_t r = static_cast<size_t>(t.resource[i]);
      ++users[r];
      demand[r] += t.demand[i];
      work[r] += static_cast<__int128>(static_cast<int64_t>(duration[j]) * t.demand[i]);
    }
  }
  for (size_t r = 0; r < k; ++r) {
    const double capacity = static_cast<double>(t.capacity[r]);
    if (t.capacity[r] <= 0) continue;
    if (users[r] > 0) {
      const double rc = static_cast<double>(demand[r]) / static_cast<double>(users[r]) / capacity;
      m.constrainedness = m.constrainednessKnown ? std::max(m.constrainedness, rc) : rc;
      m.constrainednessKnown = true;
    }
    if (schedule.projectEnd > 0) {
      const double ru =
          static_cast<double>(work[r]) / (capacity * static_cast<double>(schedule.projectEnd));
      m.utilization = m.utilizationKnown ? std::max(m.utilization, ru) : ru;
      m.utilizationKnown = true;
    }
  }
}

// The pairs that overlap on the earliest starts and ask together more than a capacity, and
// whether the lags force one of them to overlap in every schedule.
template <typename Graph>
class ConflictSearch {
 public:
  ConflictSearch(const Graph& graph, const DemandTable& t, const EarliestStart& schedule,
                 const std::vector<int32_t>& duration)
      : graph_(graph), t_(t), start_(schedule.start), duration_(duration) {}

  // False when the search gave up, its work over the budget.
  bool Run(bool& conflict) {
    conflict = false;
    const int32_t n = graph_.Nodes();
    // A pair asks more than capacity k only if each of the two asks more than capacity k less
    // the largest demand for k: only such activities (that hold anything) take part.
    std::vector<int64_t> largest(static_cast<size_t>(t_.resources), 0);
    for (size_t u = 0; u < t_.demand.size(); ++u)
      largest[t_.resource[u]] = std::max<int64_t>(largest[t_.resource[u]], t_.demand[u]);
    std::vector<int32_t> byStart;
    for (int32_t j = 1; j <= n; ++j) {
      if (duration_[j] <= 0) continue;
      bool heavy = false;
      for (int64_t u = t_.first[j]; u < t_.first[j + 1] && !heavy; ++u)
        heavy = t_.demand[u] + largest[t_.resource[u]] > t_.capacity[t_.resource[u]];
      if (heavy) byStart.push_back(j);
    }
    if (byStart.size() < 2) return true;
    int64_t relations = 0;
    for (int32_t u = 1; u <= n; ++u) relations += static_cast<int64_t>(graph_.Heads(u).size());
    budget_ = kConflictWork * (n + relations) + kConflictWorkFloor;
    SortByStart(byStart);
    dense_.assign(static_cast<size_t>(t_.resources), 0);
    std::vector<int32_t> active, partners;
    for (const int32_t i : byStart) {
      // Those that ended by this start no longer overlap it.
      std::erase_if(active, [&](int32_t j) { return start_[j] + duration_[j] <= start_[i]; });
      partners.clear();
      budget_ -= static_cast<int64_t>(active.size());
      if (!active.empty()) {
        // The demands of i are spread out once for all that overlap it.
        const bool alone = Spread(i);
        for (const int32_t j : active)
          if (alone || ExceedsWith(j)) partners.push_back(j);
        Clear(i);
      }
      active.push_back(i);
      if (budget_ < 0) return false;
      if (partners.empty()) continue;
      if (!components_) FindComponents();
      const int32_t c = component_.empty() ? 0 : component_[i];
      std::erase_if(partners, [&](int32_t j) { return c == 0 || component_[j] != c; });
      if (!partners.empty() && ForcedOverlap(i, partners)) {
        conflict = true;
        return true;
      }
      if (budget_ < 0) return false;
    }
    return true;
  }

 private:
  // By start, then by id. Starts and ids that fit in one word each are sorted as one number.
  void SortByStart(std::vector<int32_t>& nodes) const {
    constexpr int64_t kWord = int64_t{1} << 31;
    if (std::all_of(nodes.begin(), nodes.end(),
                    [&](int32_t j) { return start_[j] >= 0 && start_[j] < kWord; })) {
      std::vector<uint64_t> keys(nodes.size());
      for (size_t p = 0; p < nodes.size(); ++p)
        keys[p] = static_cast<uint64_t>(start_[nodes[p]]) << 32 | static_cast<uint32_t>(nodes[p]);
      std::sort(keys.begin(), keys.end());
      for (size_t p = 0; p < nodes.size(); ++p) nodes[p] = static_cast<int32_t>(keys[p]);
      return;
    }
    std::sort(nodes.begin(), nodes.end(), [&](int32_t x, int32_t y) {
      return start_[x] < start_[y] || (start_[x] == start_[y] && x < y);
    });
  }

  // Puts the demands of i into dense_; whether i alone asks more than a capacity.
  bool Spread(int32_t i) {
    bool over = false;
    for (int64_t u = t_.first[i]; u < t_.first[i + 1]; ++u) {
      dense_[t_.resource[u]] = t_.demand[u];
      over = over || t_.demand[u] > t_.capacity[t_.resource[u]];
    }
    return over;
  }
  bool ExceedsWith(int32_t j) const {
    for (int64_t u = t_.first[j]; u < t_.first[j + 1]; ++u)
      if (static_cast<int64_t>(dense_[t_.resource[u]]) + t_.demand[u] > t_.capacity[t_.resource[u]])
        return true;
    return false;
  }
  void Clear(int32_t i) {
    for (int64_t u = t_.first[i]; u < t_.first[i + 1]; ++u) dense_[t_.resource[u]] = 0;
  }

  void FindComponents() {
    components_ = true;
    const MeasureOptions options;
    MeasureControl control(options);
    TopologicalOrder order;
    CycleComponents found;
    MinimumLagOrder(graph_, control, order);
    FindCycleComponents(graph_, order, control, found);
    component_ = std::move(found.component);
    if (component_.empty()) return;
    // Incoming relations within components, for the distances towards a node.
    const int32_t n = graph_.Nodes();
    inFirst_.assign(static_cast<size_t>(n) + 2, 0);
    for (int32_t u = 1; u <= n; ++u)
      for (const int32_t h : graph_.Heads(u))
        if (Inside(u, std::abs(h))) ++inFirst_[std::abs(h) + 1];
    for (size_t v = 1; v < inFirst_.size(); ++v) inFirst_[v] += inFirst_[v - 1];
    inTail_.resize(static_cast<size_t>(inFirst_.back()));
    inWeight_.resize(inTail_.size());
    std::vector<int64_t> next(inFirst_.begin(), inFirst_.end());
    for (int32_t u = 1; u <= n; ++u) {
      const std::span<const int32_t> heads = graph_.Heads(u);
      for (size_t k = 0; k < heads.size(); ++k) {
        const int32_t v = std::abs(heads[k]);
        if (!Inside(u, v)) continue;
        const int64_t at = next[v]++;
        inTail_[at] = u;
        inWeight_[at] = graph_.Weights(u)[k];
      }
    }
    cost_.assign(static_cast<size_t>(n) + 1, kFar);
    back_.assign(static_cast<size_t>(n) + 1, kFar);
    wanted_.assign(static_cast<size_t>(n) + 1, 0);
  }

  bool Inside(int32_t u, int32_t v) const {
    return u != v && component_[u] != 0 && component_[u] == component_[v];
  }

  // Reduced costs start[v] - start[u] - w are >= 0 on the earliest starts, so Dijkstra finds
  // the longest paths: d(i, j) = start[j] - start[i] - cost[j]. Stops once every partner is
  // settled, and goes no further than limit: a partner reached at a cost of limit or more
  // cannot be forced to overlap.
  template <bool kForward>
  void Distances(int32_t i, const std::vector<int32_t>& partners, int64_t limit,
                 std::vector<int64_t>& cost) {
    for (const int32_t j : partners) wanted_[j] = 1;
    size_t left = partners.size();
    using Item = std::pair<int64_t, int32_t>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
    cost[i] = 0;
    touched_.push_back(i);
    queue.push({0, i});
    const auto reach = [&](int32_t v, int64_t c) {
      if (c >= cost[v] || c >= limit) return;
      if (cost[v] == kFar) touched_.push_back(v);
      cost[v] = c;
      queue.push({c, v});
    };
    while (!queue.empty() && left > 0) {
      const auto [c, u] = queue.top();
      queue.pop();
      if (c != cost[u]) continue;
      if (wanted_[u]) {
        wanted_[u] = 0;
        --left;
      }
      if constexpr (kForward) {
        const std::span<const int32_t> heads = graph_.Heads(u);
        budget_ -= static_cast<int64_t>(heads.size());
        for (size_t k = 0; k < heads.size(); ++k) {
          const int32_t v = std::abs(heads[k]);
          if (Inside(u, v)) reach(v, c + start_[v] - start_[u] - graph_.Weights(u)[k]);
        }
      } else {
        budget_ -= inFirst_[u + 1] - inFirst_[u];
        for (int64_t e = inFirst_[u]; e < inFirst_[u + 1]; ++e) {
          const int32_t v = inTail_[e];
          reach(v, c + start_[u] - start_[v] - inWeight_[e]);
        }
      }
    }
    for (const int32_t j : partners) wanted_[j] = 0;
  }

  // S_j - S_i lies in [d(i, j), -d(j, i)] in every schedule; they overlap at every such offset
  // when it stays above -duration j and below duration i.
  // d(i, j) > -duration j asks cost[j] < start[j] - start[i] + duration j; -d(j, i) <
  // duration i asks back[j] < start[i] - start[j] + duration i.
  bool ForcedOverlap(int32_t i, std::vector<int32_t>& partners) {
    int64_t limit = 0;
    for (const int32_t j : partners) limit = std::max(limit, start_[j] - start_[i] + duration_[j]);
    Distances<true>(i, partners, limit, cost_);
    std::erase_if(partners, [&](int32_t j) {
      return cost_[j] == kFar || cost_[j] >= start_[j] - start_[i] + duration_[j];
    });
    for (const int32_t v : touched_) cost_[v] = kFar;
    touched_.clear();
    if (partners.empty()) return false;
    limit = 0;
    for (const int32_t j : partners) limit = std::max(limit, start_[i] - start_[j] + duration_[i]);
    Distances<false>(i, partners, limit, back_);
    bool forced = false;
    for (const int32_t j : partners)
      forced = forced || (back_[j] != kFar && back_[j] < start_[i] - start_[j] + duration_[i]);
    for (const int32_t v : touched_) back_[v] = kFar;
    touched_.clear();
    return forced;
  }

  const Graph& graph_;
  const DemandTable& t_;
  const std::vector<int64_t>& start_;
  const std::vector<int32_t>& duration_;
  std::vector<int32_t> dense_;
  bool components_ = false;
  std::vector<int32_t> component_;
  std::vector<int64_t> inFirst_;
  std::vector<int32_t> inTail_, inWeight_;
  std::vector<int64_t> cost_, back_;
  std::vector<uint8_t> wanted_;
  std::vector<int32_t> touched_;
  int64_t budget_ = 0;  // relations the search may still read
};

// The demand range and the factor, without a schedule.
void MeasureUses(const DemandTable& t, ResourceMeasures& m) {
  const int64_t n = static_cast<int64_t>(t.first.size()) - 2;
  int64_t uses = 0;
  for (size_t i = 0; i < t.demand.size(); ++i) {
    if (t.demand[i] <= 0) continue;
    m.demandMin = uses == 0 ? t.demand[i] : std::min<int64_t>(m.demandMin, t.demand[i]);
    m.demandMax = uses == 0 ? t.demand[i] : std::max<int64_t>(m.demandMax, t.demand[i]);
    ++uses;
  }
  m.demandsKnown = uses > 0;
  m.factorKnown = n > 0;
  if (m.factorKnown) m.factor = static_cast<double>(uses) / static_cast<double>(n) / t.resources;
}

// The resource strength read back from the capacities, on the schedule.
void MeasureStrength(const DemandTable& t, const EarliestStart& schedule,
                     const std::vector<int32_t>& duration, ResourceMeasures& m) {
  const size_t k = static_cast<size_t>(t.resources);
  const int32_t n = static_cast<int32_t>(t.first.size()) - 2;
  std::vector<int64_t> largest(k, 0);
  // Start and end events of the uses; ends sort before starts at the same instant.
  struct Event {
    int64_t at;
    int32_t change;  // -1 an end, +1 a start
    int32_t j;
  };
  std::vector<Event> events;
  for (int32_t j = 1; j <= n; ++j) {
    for (int64_t i = t.first[j]; i < t.first[j + 1]; ++i)
      largest[t.resource[i]] = std::max<int64_t>(largest[t.resource[i]], t.demand[i]);
    if (duration[j] <= 0 || t.first[j] == t.first[j + 1]) continue;
    events.push_back({schedule.start[j], 1, j});
    events.push_back({schedule.start[j] + duration[j], -1, j});
  }
  std::sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
    return x.at != y.at ? x.at < y.at : x.change < y.change;
  });
  std::vector<int64_t> use(k, 0), peak(k, 0);
  for (const Event& e : events) {
    for (int64_t i = t.first[e.j]; i < t.first[e.j + 1]; ++i) {
      int64_t& u = use[t.resource[i]];
      u += e.change * static_cast<int64_t>(t.demand[i]);
      peak[t.resource[i]] = std::max(peak[t.resource[i]], u);
    }
  }
  double sum = 0;
  int32_t counted = 0;
  for (size_t r = 0; r < k; ++r) {
    const int64_t most = std::max(peak[r], largest[r]);
    if (largest[r] <= 0 || most <= largest[r]) continue;
    sum += static_cast<double>(t.capacity[r] - largest[r]) / static_cast<double>(most - largest[r]);
    ++counted;
  }
  m.strengthKnown = counted > 0;
  if (m.strengthKnown) m.strength = sum / counted;
}

template <typename Graph>
ResourceMeasures Measure(const Graph& graph, const DemandTable& t, const EarliestStart& schedule,
                         const std::vector<int32_t>& duration) {
  ResourceMeasures m;
  if (t.resources <= 0) return m;
  MeasureUses(t, m);
  if (!schedule.exists) return m;
  MeasureDemands(t, schedule, duration, m);
  MeasureStrength(t, schedule, duration, m);
  if (graph.Nodes() <= kConflictNodes) {
    m.conflictKnown = ConflictSearch<Graph>(graph, t, schedule, duration).Run(m.conflict);
  }
  return m;
}

}  // namespace

DemandTable DemandsOf(const ResourceAssignment& a) {
  DemandTable t;
  t.resources = a.resources;
  t.capacity = a.capacity;
  t.first.resize(static_cast<size_t>(a.nodes) + 2);
  if (!a.resource.empty()) {
    for (int32_t j = 1; j <= a.nodes; ++j) t.first[j] = static_cast<int64_t>(a.UsesBegin(j));
    t.first[0] = t.first[1];
    t.first[static_cast<size_t>(a.nodes) + 1] = static_cast<int64_t>(a.UsesEnd(a.nodes));
  }
  t.resource.assign(a.resource.begin(), a.resource.end());
  t.demand = a.demand;
  return t;
}

ResourceMeasures MeasureResources(const NetworkStore& store, int32_t nodes,
                                  const DemandTable& demands, const EarliestStart& schedule) {
  std::vector<int32_t> duration(static_cast<size_t>(nodes) + 1, 0);
  for (int32_t j = 1; j <= nodes; ++j) duration[j] = store.Weights[j].Duration;
  // The components and distances take every relation by |head| and weight.
  return Measure(StoreGraph(store, nodes, StoreGraph::SignsAsStored{}), demands, schedule,
                 duration);
}

ResourceMeasures MeasureResources(const RelationGraph& graph, const DemandTable& demands,
                                  const EarliestStart& schedule) {
  std::vector<int32_t> duration(static_cast<size_t>(graph.nodes) + 1, 0);
  for (int32_t j = 1; j <= graph.nodes && static_cast<size_t>(j) < graph.duration.size(); ++j)
    duration[j] = graph.duration[j];
  return Measure(FileGraph(graph), demands, schedule, duration);
}

}  // namespace veskgen
