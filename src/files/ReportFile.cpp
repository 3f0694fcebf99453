/*
 * Builds the framed report files by emitting lines into a LineSink. The same EmitReport both
 * writes a file and counts bytes in a sink that has no path, so a size estimate follows the exact
 * path of the writer. A report runs in this order: header, settings marker and the settings lines
 * of its kind, report marker, the run report lines (written only, never counted), statistics, the
 * kind's data section, and a trailer built from a ReportStamp. Every writer and counter first
 * checks IsCompleteNetwork.
 */
#include "files/ReportFile.h"

#include <pwd.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "base/Rounding.h"
#include "files/LineSink.h"
#include "files/MfwExport.h"
#include "files/ProjectDictionary.h"
#include "files/SettingsFile.h"
#include "files/TabSeparatedExport.h"
#include "files/TextLine.h"
#include "model/ModelState.h"

namespace veskgen {

namespace {

// An unset variable gives an empty string, so callers treat "set but empty" like "unset".
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : std::string();
}

// Who runs the program when the environment does not say (a service, env -i): the account
// name of the user id, else "unknown".
std::string AccountName() {
  // sysconf returns -1 when the system sets no limit, so the buffer falls back to 16,384 bytes.
  const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16'384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r returns 0 with found null when the uid has no entry. Only a found, non-empty name
  // is used.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_name && found->pw_name[0] != '\0')
    return found->pw_name;
  return "unknown";
}

void AppendShare(LineBuilder& line, int64_t count, int64_t total) {
  // Gives hundredths of a percent. For example, 1 of 3 gives 3333.33, rounded to 3333 (33.33 %).
  // Half-even rounding sends an exact tie such as 1 of 20,000 (0.5) to 0.
  const double share = static_cast<double>(count) / static_cast<double>(total) * 10000.0;
  AppendHundredths(line, RoundHalfEven(share));
}

// Prints a line of the form "label count ( share% )", with the share taken against total.
void EmitCountWithShare(LineSink& sink, LineBuilder& line, const char* label, int64_t count,
                        int64_t total) {
  line = label;
  AppendInt(line, count);
  line += " ( ";
  AppendShare(line, count, total);
  line += "% )";
  sink.EmitLine(line);
}

void EmitCount(LineSink& sink, LineBuilder& line, const char* label, int64_t count) {
  line = label;
  AppendInt(line, count);
  sink.EmitLine(line);
}

void EmitStatistics(LineSink& sink, const ModelState& state, LineBuilder& line) {
  const NetworkStatistics& st = state.statistics;
  const int64_t nodes = state.N();
  const int64_t edges = state.E();
  sink.EmitLine("{ Network Statistics }");
  EmitCount(sink, line, "Number of positive sources: ", st.positiveSources);
  EmitCount(sink, line, "Number of positive sinks: ", st.positiveSinks);
  line = "Number of bandits: ";
  AppendInt(line, state.summary.bandits);
  line += " ( Recursions: ";
  // Widened to int64_t before subtracting one, so the count of extra passes is worked out in 64
  // bits.
  AppendInt(line, int64_t{state.potentials.potentialPasses} - 1);
  line += " )";
  sink.EmitLine(line);
  EmitCount(sink, line, "Maximum number of predecessors: ", st.maxPredecessors);
  EmitCount(sink, line, "Maximum number of successors: ", st.maxSuccessors);
  EmitCount(sink, line, "Maximum number of links (at a node): ", st.maxLinks);
  EmitCountWithShare(sink, line, "Edges in the upper triangle: ", st.upperTriangleEdges, edges);
  EmitCount(sink, line, "Number of levels: ", int64_t{state.store.Layout[0].Level} + 1);
  EmitCount(sink, line, "Maximum number of nodes per level: ", state.store.Layout[0].Row);
  // When the largest early value is not positive, the section ends here. The critical, effectless
  // and slack lines then appear only for a network with a positive maximum.
  if (state.maxEarly() <= 0) return;
  EmitCountWithShare(sink, line, "Number of critical nodes: ", st.criticalNodes, nodes);
  EmitCountWithShare(sink, line, "Number of critical relations: ", st.criticalRelations, edges);
  EmitCountWithShare(sink, line, "Number of effectless relations: ", st.effectlessRelations, edges);
  EmitCount(sink, line, "Maximum slack: ", st.maxSlack);
  line = "Mean slack: ";
  AppendHundredths(line, st.meanSlack100);
  sink.EmitLine(line);
  sink.EmitLine(st.multipleCriticalPaths ? "More than one critical path suspected"
                                         : "One single critical path exists");
}

// A VeskS settings file has no data section. nullptr tells EmitReport to write no heading for it.
const char* DataHeading(ReportKind kind) {
  switch (kind) {
    case ReportKind::VeskTXT:
      return "{ Vesk data }";
    case ReportKind::MPPTXT:
      return "{ MPP data }";
    case ReportKind::MFW:
      return "{ \"A0\" Structure Matrix }";
    case ReportKind::VeskS:
      break;
  }
  return nullptr;
}

}  // namespace

ReportStamp CurrentReportStamp() {
  ReportStamp stamp;
  stamp.user = Environment("USERNAME");
  if (stamp.user.empty()) stamp.user = Environment("USER");
  if (stamp.user.empty()) stamp.user = AccountName();
  // The test is for presence, not content. A COMPUTERNAME that is set but empty gives an empty
  // computer name, unlike USERNAME, whose empty value falls through to the next source.
  if (std::getenv("COMPUTERNAME") != nullptr) {
    stamp.computer = Environment("COMPUTERNAME");
  } else {
    // The buffer is zeroed and gethostname gets one byte less than its size, so the name stays
    // NUL-terminated even if it is cut. On failure, computer stays empty.
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0) stamp.computer = host;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[128];
  const bool midnight = local.tm_hour == 0 && local.tm_min == 0 && local.tm_sec == 0;
  // strftime returns 0 when the text does not fit in 128 bytes, and dateTime is then empty.
  const size_t length = std::strftime(text, sizeof text, midnight ? "%x" : "%x %X", &local);
  stamp.dateTime.assign(text, length);
  return stamp;
}

bool IsCompleteNetwork(const ModelState& state) {
  return state.N() > 1 && state.E() > 0 && state.result.TrialCount > 0 &&
         state.flags.generationStarted && state.flags.generationFinished &&
         !state.flags.generationAborted;
}

void EmitReport(LineSink& sink, const ModelState& state, const ProjectDictionary& dictionary,
                ReportKind kind, const ReportStamp& stamp) {
  LineBuilder line;
  line = "{ VeskGen - Random-generated MPM Networks - V. ";
  line += state.constants.VersionText;
  line += " }";
  sink.EmitLine(line);
  sink.EmitLine("{ VeskGen authors: the VeskGen developers }");
  line = "{ Random MPM network generator for scheduling research - Version ID: ";
  AppendInt(line, state.constants.VersionId);
  line += " }";
  sink.EmitLine(line);

  sink.EmitLine(kSettingsMarker);
  // A network file's settings are those of its network; a settings file's those in force.
  if (kind == ReportKind::MFW) {
    EmitMfwSettingsLines(sink, state, line);
  } else if (kind == ReportKind::VeskS) {
    EmitFullSettingsLines(sink, state, line);
  } else {
    EmitNetworkSettingsLines(sink, state, line);
  }
  sink.EmitLine(kReportMarker);
  // Only a writing sink gets the four run report lines (lines[1] to lines[4]). A counting sink
  // skips them, so size estimates leave them out.
  if (sink.mode() == OutputMode::Write) {
    for (int k = 1; k <= 4; ++k) sink.EmitLine(state.report.lines[k]);
  }
  EmitStatistics(sink, state, line);
  // The heading comes before the data section and is written only for kinds that have one.
  if (const char* heading = DataHeading(kind)) sink.EmitLine(heading);

  switch (kind) {
    case ReportKind::VeskTXT:
      EmitVeskSection(sink, state, line);
      break;
    case ReportKind::MPPTXT:
      EmitMppSection(sink, state, dictionary, line);
      break;
    case ReportKind::MFW:
      EmitA0Matrix(sink, state, line);
      break;
    case ReportKind::VeskS:
      break;
  }

  // The trailer comes from the stamp. Passing a fixed stamp makes the last two lines independent
  // of the machine and the clock.
  line = "{ Created by: ";
  line += stamp.user;
  line += " / ";
  line += stamp.computer;
  line += " }";
  sink.EmitLine(line);
  line = "{ Output Complete: ";
  line += stamp.dateTime;
  line += " }";
  sink.EmitLine(line);
}

bool WriteReportFile(const ModelState& state, const ProjectDictionary& dictionary,
                     ReportKind kind) {
  // Takes a fresh stamp of the current user, host and local time.
  return WriteReportFile(state, dictionary, kind, CurrentReportStamp());
}

bool WriteReportFile(const ModelState& state, const ProjectDictionary& dictionary, ReportKind kind,
                     const ReportStamp& stamp) {
  if (!IsCompleteNetwork(state)) return false;
  return WriteReportTo(state.constants.SettingsFileName, state, dictionary, kind, stamp);
}

bool WriteReportTo(const std::string& path, const ModelState& state,
                   const ProjectDictionary& dictionary, ReportKind kind, const ReportStamp& stamp) {
  // Checked here as well, since WriteReportTo is also called directly with any path.
  if (!IsCompleteNetwork(state)) return false;
  LineSink sink(path);
  EmitReport(sink, state, dictionary, kind, stamp);
  // Returns true once the whole report has been emitted and the sink closed.
  sink.Close();
  return true;
}

int64_t ReportSize(const ModelState& state, const ProjectDictionary& dictionary, ReportKind kind) {
  // The MFW estimate of a network too large for the file is 0, whatever its lines would be.
  if (kind == ReportKind::MFW && state.N() > kMfwNodeLimit) return 0;
  // A sink built without a path only counts bytes. When the network is not complete nothing is
  // emitted, and the counted size is what the empty sink reports.
  LineSink sink;
  if (IsCompleteNetwork(state)) EmitReport(sink, state, dictionary, kind, CurrentReportStamp());
  return sink.CountedSize();
}

void CountReportFile(ModelState& state, const ProjectDictionary& dictionary, ReportKind kind) {
  const int64_t total = ReportSize(state, dictionary, kind);
  // The size goes into the CountTotals field of the same kind, including VeskS.
  switch (kind) {
    case ReportKind::VeskTXT:
      state.countTotals.VeskTXT = total;
      break;
    case ReportKind::MPPTXT:
      state.countTotals.MPPTXT = total;
      break;
    case ReportKind::MFW:
      state.countTotals.MFW = total;
      break;
    case ReportKind::VeskS:
      state.countTotals.VeskS = total;
      break;
  }
}

}  // namespace veskgen
