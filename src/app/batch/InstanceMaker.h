// One maker of instances: a run state with tables, contexts, dictionary and status lines of its
// own, that prepares, makes, measures and writes one instance at a time (MakeInstance.cpp).
// The set's first maker also retrieves the settings, shows progress and carries the test hook;
// a twin made from it for the two-at-a-time path has neither progress nor hook. The plan must
// outlive the maker; a maker does not move, since its pump refers to it.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/RunDriver.h"
#include "app/batch/Figures.h"
#include "app/batch/InstanceWindow.h"
#include "app/batch/MeasureWorker.h"
#include "app/batch/Messages.h"
#include "app/batch/OutputNames.h"
#include "app/batch/ProgressLine.h"
#include "app/batch/SetKeys.h"
#include "app/batch/SetPlan.h"
#include "app/batch/StopLines.h"
#include "app/batch/TestInterrupt.h"
#include "instance/CycleStructures.h"
#include "instance/Resources.h"

namespace veskgen {
struct ExportRequest;
}  // namespace veskgen

namespace veskgen::batch {

// An instance's settings as prepared: what its run starts from and its row is made of.
struct PreparedInstance {
  const GeneratorSettings& settings;
  const WeightDistribution& distribution;
  const SetKeyValues& keys;
};

class InstanceMaker {
 public:
  InstanceMaker(const SetPlan& plan, bool progress, TestInterrupt hook);
  struct Twin {};
  // A second maker: the state the set starts from, with tables and run state of its own.
  InstanceMaker(const InstanceMaker& first, Twin);
  InstanceMaker(const InstanceMaker&) = delete;
  InstanceMaker& operator=(const InstanceMaker&) = delete;
  ~InstanceMaker();

  // Before the set (InstanceMaker.cpp). Each returns 0 or the exit code that ends the set.
  int Start();
  BaseSettings Settled() const;
  // Tables reserved for the largest network of the set, not for the largest any network may
  // be: a small set runs under a small address-space limit.
  int Reserve(int32_t largestNetwork);
  // From now on instances are made two at a time: measured by the thread that made them, and
  // the second stop's line noted by the main thread.
  void MakeInLanes();
  bool HookPending() const { return hook_.stage != Stage::None; }

  // One instance (MakeInstance.cpp).
  PreparedInstance Prepare(const InstancePlace& place, int32_t candidate = 0);
  // Instance i is in hand: the figures of the last one settled, none of its outputs written.
  void Begin(int64_t i);
  void MakeCandidates(const InstancePlace& place, InstanceMade& made);
  void WriteInstance(const InstancePlace& place, InstanceMade& made);
  void SettleMeasures();

  const std::vector<bool>& written() const { return written_; }
  StopPoint stopPoint() const;
  int Stopped() const { return StoppedAt(plan_, stopPoint()); }
  const MessageSink& sink() const { return sink_; }
  void HoldMessages(std::vector<std::string>* held) { sink_.held = held; }
  // The instance a failure is told of, for OutOfMemory.
  void Blame(int64_t i) { instance_ = i; }
  int OutOfMemory() const;

 private:
  int RetrieveSettingsFile();
  int LoadDictionary();
  void UseCapacity(int32_t capacity);
  void InstallPump();
  void Pump();
  void InterruptAtTestStage();
  void MakeNetwork();
  void ShapeNetwork();
  void MeasureInstance();
  bool WriteOutputs(const NameFields& fields, std::vector<std::string>& written,
                    std::vector<ArchiveMember>& members, bool& failed);
  bool MakeFoldersNamedBySeed(const std::vector<ExportRequest>& requests);
  const ResourceAssignment* DrawnResources() const;

  const SetPlan& plan_;
  std::unique_ptr<ModelState> model_;
  ProjectDictionary dictionary_;
  ViewFlags views_;
  StatusLines status_;
  SettingBoxes boxes_;
  ProgressLine progress_;
  std::unique_ptr<RunContext> run_;
  std::unique_ptr<CommandContext> commands_;
  std::chrono::steady_clock::time_point lastTick_;
  bool inTick_ = false;
  Stage stage_ = Stage::None;
  TestInterrupt hook_;
  // After the model: it reads model_'s store, so it must end first.
  std::unique_ptr<MeasureWorker> measureWorker_;
  bool measuresPending_ = false;
  bool inLanes_ = false;
  int64_t instance_ = 0;       // the instance in hand; 0 before the first
  std::vector<bool> written_;  // its outputs written so far
  SetKeyValues instanceKeys_;  // the set keys' values of its cell
  int64_t preparedCell_ = 0;   // the cell whose settings, distribution and boxes are in place
  GeneratorSettings cellSettings_;
  ResourceAssignment resources_;  // none when K = 0
  CycleDrawer cycles_;
  InstanceFigures figures_;
  MessageSink sink_;
};

}  // namespace veskgen::batch
