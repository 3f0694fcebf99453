// The checks before anything is made: the names of the set's files, against one another, the
// settings file, the manifest and the summary, and their folders. Each returns 0 or the exit
// code, with its message printed (or held by the sink of a maker); nothing is written when a
// check before the first instance fails.
#pragma once

#include <string>

#include "app/batch/FolderPlan.h"
#include "app/batch/Messages.h"
#include "app/batch/SetPlan.h"

namespace veskgen::batch {

// Two instances must not share a name wherever their seeds are known before the set runs.
// Returns the message, or an empty text.
std::string NameClash(const SetPlan& plan);

// Resources with GTMSchemeFeatures from the settings file (--set lists of both are refused
// with the options): every duration is 0 there, so resources would carry nothing.
int CheckResourcesHaveDurations(const SetPlan& plan);
// A settings file without maximum-type relations beside a design with cycle structures.
int CheckCyclesMayBeClosed(const SetPlan& plan);

// The manifest must be neither the settings file nor one of its links.
int CheckManifestName(const SetPlan& plan);

// The names of every instance of this process whose seeds are known before it runs: none may
// be the settings file or the manifest, and each folder must take files or be one that can be
// made (the summary's and the manifest's too, and those of names that hold a seed known only
// once made, unless the seed is in the folder's name). Missing folders join folders, made by
// the caller once every check has passed.
int CheckEveryName(const SetPlan& plan, FolderPlan& folders);

// Outputs that would overwrite the settings file, the manifest, the summary or one another:
// before the first instance with the names known by then (a clock seed is not; prepared are
// its settings) ...
int RefuseClashesBeforeStart(const SetPlan& plan, const InstancePlace& place,
                             const GeneratorSettings& prepared);
// ... and before each instance's files are written, with every name.
int RefuseClashesOfMade(const SetPlan& plan, const InstancePlace& place, int32_t seed,
                        const MessageSink& sink);

}  // namespace veskgen::batch
