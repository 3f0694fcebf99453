// What the last generation left behind; TrialCount > 0 means that a network exists.
#pragma once

#include <cstdint>

namespace veskgen {

struct GenerationResult {
  int32_t TrialCount = 0;
  // The nodes of the network this generation made (NumberOfNodes at its start); its relations
  // are RelationCount. Later edits of the settings do not change them.
  int32_t NodeCount = 0;
  int32_t RelationCount = 0;
  int32_t SpanningCount = 0;
  int32_t SpanningAndClosingCount = 0;
  int32_t SourceNode = 0;  // current ids; 0 when the closing phase did not run
  int32_t SinkNode = 0;
  int32_t LastRelationFrom = 0;  // current ids; 0 if no random relation was made
  int32_t LastRelationTo = 0;
  bool HasBackwardRelation = false;
  int32_t BanditCount = 0;
  int32_t NameWidth = 0;
  double StartTime = 0;  // days, as the clock gives them
  double EndTime = 0;
  int64_t RuntimeMs = 0;
  int32_t WeightSetNumber = 1;
};

}  // namespace veskgen
