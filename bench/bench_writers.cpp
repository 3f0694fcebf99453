// Throughput of every export writer on a network of 2,000,000 nodes and 10,000,000
// relations, written to files in a scratch folder, and the time of the Count passes that
// Est F.Size runs. Prints a table. The network comes from the generator and the weight
// assignment; the potentials are filled by hand (a full potential run on a network this
// dense takes too long for a benchmark). "--hand" fills the relations by hand as well.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "distributions/WeightDistribution.h"
#include "files/CommaSeparatedExport.h"
#include "files/LineSink.h"
#include "files/MfwExport.h"
#include "files/ProjectDictionary.h"
#include "files/ReportFile.h"
#include "files/TextLine.h"
#include "model/Generator.h"
#include "model/ModelState.h"
#include "model/NodeNames.h"
#include "model/WeightAssignment.h"
#include "support/Networks.h"

using namespace veskgen;

namespace {

void GenerateBig(ModelState& s) {
  ResetToDefaults(s);
  InitWeightDistribution(s.distribution);
  s.settings.NumberOfNodes = MaxNodes;
  s.settings.NumberOfEdges = 10'000'000;
  s.settings.KeepRandomSeed = true;
  s.settings.RandomSeed = 1;
  s.settings.NumberOfEdges = GenerateNetwork(s);
  AssignWeights(s, true);
  int64_t early = 0;
  for (int32_t i = 1; i <= s.settings.NumberOfNodes; ++i) {
    early += s.store.Weights[i].Duration % 3;
    s.store.Potentials[i] = {early, early + i % 50};
  }
  s.SetMaxEarly(early);
  s.SetProjectEnd(early);
}

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  auto s = std::make_unique<ModelState>(MaxNodes);
  const bool byHand = argc > 1 && std::string(argv[1]) == "--hand";
  const double making =
      Seconds([&] { byHand ? bench::FillNetwork(*s, MaxNodes, 5) : GenerateBig(*s); });
  std::printf("network made in %.1f s (%s)\n", making, byHand ? "by hand" : "generated");
  ProjectDictionary dictionary;
  std::string folder = std::filesystem::temp_directory_path() / "veskgen-bench-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) return 1;
  std::filesystem::current_path(folder);

  std::printf("network: %d nodes, %d relations; files in %s\n", s->settings.NumberOfNodes,
              s->settings.NumberOfEdges, folder.c_str());
  std::printf("%-22s %12s %10s %10s\n", "writer", "bytes", "seconds", "MB/s");
  auto row = [&](const char* name, const std::string& file, const std::function<void()>& work) {
    s->constants.SettingsFileName = file;
    const double t = Seconds(work);
    const auto bytes = std::filesystem::file_size(file);
    std::printf("%-22s %12ju %10.3f %10.1f\n", name, static_cast<uintmax_t>(bytes), t,
                static_cast<double>(bytes) / 1e6 / t);
    std::filesystem::remove(file);
  };
  row("ExportPlain .Vesk", "b.Vesk", [&] { ExportPlain(*s); });
  row("ExportExtended .VeskX", "b.VeskX", [&] { ExportExtended(*s); });
  row("Report .VeskTXT", "b.VeskTXT",
      [&] { WriteReportFile(*s, dictionary, ReportKind::VeskTXT); });
  row("Report .MPPTXT", "b.MPPTXT", [&] { WriteReportFile(*s, dictionary, ReportKind::MPPTXT); });
  row("A0 matrix section", "b.A0", [&] {
    LineSink sink("b.A0");
    LineBuilder line;
    EmitA0Matrix(sink, *s, line);
    sink.Close();
  });

  const double count = Seconds([&] {
    CountPlain(*s);
    CountExtended(*s);
    CountReportFile(*s, dictionary, ReportKind::VeskTXT);
    CountReportFile(*s, dictionary, ReportKind::MPPTXT);
    CountReportFile(*s, dictionary, ReportKind::MFW);
  });
  const CountTotals& c = s->countTotals;
  std::printf("Count passes (Est F.Size): %.3f s for %.1f MB counted\n", count,
              static_cast<double>(c.Vesk + c.VeskX + c.VeskTXT + c.MPPTXT + c.MFW) / 1e6);
  std::filesystem::current_path("/");
  std::filesystem::remove_all(folder);
  return 0;
}
