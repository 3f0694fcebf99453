#include "app/batch/PreStartChecks.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "app/batch/ArchiveNames.h"
#include "app/batch/InputChecks.h"
#include "app/batch/NameClashes.h"
#include "app/batch/OutputNames.h"
#include "app/batch/SetKeys.h"

namespace veskgen::batch {

namespace {

// The clash among an instance's names; made: once it is made, when every name is known.
std::string ClashOf(const SetPlan& plan, const std::vector<std::string>& names, bool made) {
  const BatchOptions& options = plan.options;
  // Members of an archive are no files: a made instance's names can meet none (the summary and
  // the archive were checked before the start).
  if (made && !options.archive.empty()) return {};
  // Alone and not there yet, a name can be neither the settings file nor the manifest (both
  // exist by now): one look at it instead of the full comparison for every instance.
  struct stat info {};
  if (made && names.size() == 1 && ::stat(names[0].c_str(), &info) != 0 && errno == ENOENT)
    return {};
  std::string clash = FindOutputClash(options.settingsFile, names);
  if (!options.manifest.empty() && clash.empty()) {
    NameGuard guard;
    // Before the start the manifest may not exist yet: found by the path it will have.
    guard.KeepName("the manifest", options.manifest);
    for (size_t k = 0; k < names.size() && clash.empty(); ++k) clash = guard.Clash(names[k]);
  }
  for (size_t k = 0; k < options.outputs.size() && clash.empty() && !made; ++k) {
    for (size_t j = 0; j < k && clash.empty(); ++j) {
      if (options.outputs[j].pattern == options.outputs[k].pattern)
        clash = "\"-o " + options.outputs[k].pattern + "\" is given twice";
    }
  }
  return clash;
}

int RefuseClashingOutputs(const SetPlan& plan, const InstancePlace& place, int32_t seed,
                          bool seedKnown, bool made, const MessageSink& sink) {
  const BatchOptions& options = plan.options;
  std::vector<std::string> names;
  for (const Output& output : options.outputs) {
    if (seedKnown || !NameHoldsSeed(output.pattern, plan.instances()))
      names.push_back(ExpandOutputName(output.pattern, {place, seed, plan.instances()}));
  }
  if (!options.summary.empty()) names.push_back(options.summary);
  const std::string clash = ClashOf(plan, names, made);
  if (clash.empty()) return 0;
  // Once networks are made, earlier instances may have written theirs.
  sink.Say(clash + (made && plan.instances() > 1
                        ? "; instance " + std::to_string(place.instance) + " not written"
                        : "; nothing written"));
  return kUsageError;
}

// The folders of the summary and the manifest must take them before the set is made for
// nothing (an existing manifest is replaced through a file made beside it).
int CheckJournalFolders(const SetPlan& plan, FolderPlan& folders) {
  for (const auto& [role, name] :
       {std::pair<const char*, const std::string&>{"the summary", plan.options.summary},
        {"the manifest", plan.options.manifest}}) {
    if (name.empty()) continue;
    if (const std::string problem = folders.Problem(name); !problem.empty()) {
      Error(std::string("cannot write ") + role + " " + Quoted(name) + ": " + problem +
            "; nothing written");
      return kExportFailed;
    }
  }
  return 0;
}

int RefuseFolder(FolderPlan& folders, const std::string& name) {
  if (const std::string problem = folders.Problem(name); !problem.empty()) {
    Error("cannot write " + Quoted(name) + ": " + problem + "; nothing written");
    return kExportFailed;
  }
  return 0;
}

// One name known ahead: neither a file kept by the guard nor in a folder that takes no files.
int CheckName(const NameGuard& guard, FolderPlan& folders, const std::string& name) {
  if (const std::string clash = guard.Clash(name); !clash.empty()) {
    Error(clash + "; nothing written");
    return kUsageError;
  }
  return RefuseFolder(folders, name);
}

// Whether the folder part of a pattern holds the seed.
bool FolderHoldsSeed(const std::string& pattern) {
  const size_t slash = pattern.rfind('/');
  return slash != std::string::npos && pattern.find("{seed}") < slash;
}

}  // namespace

std::string NameClash(const SetPlan& plan) {
  std::vector<std::string> patterns;
  for (const Output& output : plan.options.outputs) patterns.push_back(output.pattern);
  SeedSettings seeds(plan);
  // Under requirements this is the first candidate's seed; the one kept is known once made.
  auto keptSeed = [&](const InstancePlace& place) -> std::optional<int32_t> {
    const GeneratorSettings& seeded = seeds.Of(place);
    if (!seeded.KeepRandomSeed) return std::nullopt;
    return seeded.RandomSeed;
  };
  const int32_t candidates = plan.options.requirements.empty() ? 1 : plan.Tries();
  return NameClashError(plan.set, patterns, plan.options.seed, keptSeed, candidates);
}

namespace {

// Whether the design makes what a setting the settings file turns on forbids: a set key's
// values (setKey, judged by on) beside no --set list of the setting itself (such a list is
// judged with the options).
bool DesignMeetsFileSetting(const SetPlan& plan, std::string_view setting, std::string_view setKey,
                            const std::function<bool(const SetKeyValues&)>& on) {
  bool meets = false;
  for (const SettingList& list : plan.options.sets) {
    if (list.key == setting) return false;
    if (list.key == setKey) meets = meets || SomeSetKeyValue(list, on);
  }
  return meets;
}

}  // namespace

int CheckResourcesHaveDurations(const SetPlan& plan) {
  if (!plan.base.settings.GTMSchemeFeatures ||
      !DesignMeetsFileSetting(plan, "GTMSchemeFeatures", "Resources", DrawsResources))
    return 0;
  Error(
      "the settings file has GTMSchemeFeatures=true, which makes every duration 0, so "
      "resources would carry nothing: give Resources=0 or --set GTMSchemeFeatures=false");
  return kUsageError;
}

int CheckCyclesMayBeClosed(const SetPlan& plan) {
  if (!plan.base.settings.NoNegativeWeights ||
      !DesignMeetsFileSetting(plan, "NoNegativeWeights", "CycleShare", MakesCycles))
    return 0;
  Error(
      "the settings file has NoNegativeWeights=true, which allows no maximum-type relation, and "
      "cycle structures are closed by them: give CycleShare=0 or --set NoNegativeWeights=false");
  return kUsageError;
}

int CheckManifestName(const SetPlan& plan) {
  const BatchOptions& options = plan.options;
  if (std::string clash = FindOutputClash(options.settingsFile, {options.manifest});
      !clash.empty()) {
    Error("the manifest: " + clash + "; nothing written");
    return kUsageError;
  }
  return 0;
}

int CheckEveryName(const SetPlan& plan, FolderPlan& folders) {
  const BatchOptions& options = plan.options;
  NameGuard guard;
  if (!options.settingsFile.empty()) guard.Keep("the settings file", options.settingsFile);
  if (!options.manifest.empty()) guard.KeepName("the manifest", options.manifest);
  // Written last, the summary may not exist yet; no output may take its name all the same.
  if (!options.summary.empty()) guard.KeepName("the summary", options.summary);
  if (const int refused = CheckJournalFolders(plan, folders)) return refused;
  // Members are no files of their own: the archive is the one name to check.
  if (!options.archive.empty())
    return CheckName(guard, folders, ExpandArchiveName(options.archive, options.shard));
  SeedSettings seeds(plan);
  const int64_t instances = plan.instances();
  for (int64_t i = options.shard.index; i <= instances; i += options.shard.count) {
    const InstancePlace place = plan.set.Place(i);
    const GeneratorSettings& seeded = seeds.Of(place);
    for (const Output& output : options.outputs) {
      const std::string name =
          ExpandOutputName(output.pattern, {place, seeded.RandomSeed, instances});
      // A seed is known ahead only when kept and not picked among candidates; a name that
      // holds another is compared once made, but its folder is known unless it holds the seed.
      if ((!seeded.KeepRandomSeed || !options.requirements.empty()) &&
          NameHoldsSeed(output.pattern, instances)) {
        if (FolderHoldsSeed(output.pattern)) continue;
        if (const int refused = RefuseFolder(folders, name)) return refused;
        continue;
      }
      if (const int refused = CheckName(guard, folders, name)) return refused;
    }
  }
  return 0;
}

int RefuseClashesBeforeStart(const SetPlan& plan, const InstancePlace& place,
                             const GeneratorSettings& prepared) {
  const bool seedKnown = prepared.KeepRandomSeed && plan.options.requirements.empty();
  return RefuseClashingOutputs(plan, place, prepared.RandomSeed, seedKnown, false, {});
}

int RefuseClashesOfMade(const SetPlan& plan, const InstancePlace& place, int32_t seed,
                        const MessageSink& sink) {
  return RefuseClashingOutputs(plan, place, seed, true, true, sink);
}

}  // namespace veskgen::batch
