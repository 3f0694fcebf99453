#include "app/batch/StopLines.h"

#include <string>

#include "app/batch/Messages.h"
#include "app/batch/OutputNames.h"
#include "app/batch/ProcessGuards.h"

namespace veskgen::batch {

namespace {

// "; nor the outputs of N further networks", or nothing when none follow.
std::string FurtherNetworks(const SetPlan& plan, int64_t further) {
  if (plan.options.outputs.empty() || further <= 0) return {};
  return "; nor the outputs of " + std::to_string(further) +
         (further == 1 ? " further network" : " further networks");
}

// "not written: ...; nor the outputs of N further networks": what of the instance at the point
// is missing, and how many instances after it have no files.
std::string NotWritten(const SetPlan& plan, const StopPoint& point, int64_t madeBeyond) {
  const int64_t instances = plan.instances();
  const std::vector<Output>& outputs = plan.options.outputs;
  const int64_t at = point.instance;
  std::string missing;
  for (size_t k = 0; k < outputs.size(); ++k) {
    if (point.written != nullptr && k < point.written->size() && (*point.written)[k]) continue;
    if (!missing.empty()) missing += ", ";
    missing +=
        at == 0 ? outputs[k].pattern
                : ExpandOutputName(outputs[k].pattern, {plan.set.Place(at), point.seed, instances});
  }
  // Its files may be whole while its row is not written yet: the first instance without a row
  // is named all the same, as the one --resume makes first.
  if (missing.empty() && at != 0 && !plan.options.manifest.empty())
    missing = "the row of instance " + std::to_string(at) + " (its files are whole)";
  if (missing.empty()) missing = outputs.empty() ? "none named" : "none";
  const int64_t from = at == 0 ? plan.options.shard.index : at;
  const int64_t further =
      (from > instances ? 0 : (instances - from) / plan.options.shard.count) - madeBeyond;
  return "not written: " + missing + FurtherNetworks(plan, further);
}

}  // namespace

void NoteWhatAStopLeaves(const SetPlan& plan, int64_t at, const GeneratorSettings& settings) {
  const int64_t instances = plan.instances();
  std::string text;
  for (const Output& output : plan.options.outputs) {
    if (!text.empty()) text += ", ";
    const bool seedKnown = settings.KeepRandomSeed || !NameHoldsSeed(output.pattern, instances);
    text += Escaped(seedKnown ? ExpandOutputName(output.pattern, {plan.set.Place(at),
                                                                  settings.RandomSeed, instances})
                              : output.pattern);
  }
  if (text.empty()) text = "none named";
  text += FurtherNetworks(plan, (instances - at) / plan.options.shard.count);
  SetSecondStopReport(text);
}

int StoppedAt(const SetPlan& plan, const StopPoint& point, int64_t madeBeyond) {
  const int signal = StopSignal();
  Error(std::string("stopped by ") + SignalName(signal) + "; " +
        NotWritten(plan, point, madeBeyond));
  return ExitStatusOfSignal(signal);
}

int EndedByFailedWrite(const SetPlan& plan, const StopPoint& point,
                       const std::vector<int64_t>& madeBeyond) {
  std::string beyond;
  for (const int64_t i : madeBeyond) beyond += (beyond.empty() ? "" : ", ") + std::to_string(i);
  if (!beyond.empty())
    beyond = madeBeyond.size() == 1 ? "; instance " + beyond + " has its files but no row"
                                    : "; instances " + beyond + " have their files but no row";
  Error("stopped by a failed write; " +
        NotWritten(plan, point, static_cast<int64_t>(madeBeyond.size())) + beyond);
  return kExportFailed;
}

}  // namespace veskgen::batch
