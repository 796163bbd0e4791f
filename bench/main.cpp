// Runs the benchmarks and, after them, prints a summary of every step scene in the run: time per
// step, memory per mass and how the time per mass grows with the scene, and for the scenes the
// other engines run too, their times and ours against the fastest of them.
//
// The summary reads what the step benchmarks report (bench/step_figures.h): a benchmark counts
// as a step scene when it sets the "masses" counter. Names follow two conventions: a scene run by
// several engines is named "<scene>/<engine>" with "kinemo" for ours, and a benchmark's first
// argument is the size that its scaling figure follows (masses, zones, lines). With repetitions
// the median stands for a benchmark. Times are CPU time: every step runs on one thread, and on a
// machine shared with builds CPU time wavers less than time on the clock.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

struct Figure {
    std::string name;
    double msPerStep = 0;
    double masses = 0;
    double bytesPerMass = -1;  ///< below 0 when the benchmark does not measure it
    std::string family;        ///< the name without its first argument
    double size = 0;           ///< the first argument's value
    double scaling = 0;        ///< time per mass relative to the family's smallest size
};

double CounterOr(const benchmark::BenchmarkReporter::Run& run, const char* name, double none) {
    const auto it = run.counters.find(name);
    return it == run.counters.end() ? none : it->second.value;
}

// "zones:100" and "100" both give 100.
double ArgValue(const std::string& arg) {
    const size_t colon = arg.find(':');
    return std::strtod(arg.c_str() + (colon == std::string::npos ? 0 : colon + 1), nullptr);
}

class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool wanted = run.repetitions > 1
                                    ? run.run_type == Run::RT_Aggregate && run.aggregate_name == "median"
                                    : run.run_type == Run::RT_Iteration;
            const double masses = CounterOr(run, "masses", 0);
            if (!wanted || masses <= 0) continue;
            Figure f;
            f.name = run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
            f.msPerStep = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
            f.masses = masses;
            f.bytesPerMass = CounterOr(run, "bytes/mass", -1);
            const std::string& args = run.run_name.args;
            const size_t slash = args.find('/');
            f.size = args.empty() ? 0 : ArgValue(args.substr(0, slash));
            f.family = run.run_name.function_name + (slash == std::string::npos ? "" : args.substr(slash));
            figures.push_back(f);
        }
    }

    void PrintSummary() {
        if (figures.empty()) return;
        ComputeScaling();
        std::printf("\nStep scenes: CPU time per step, heap per mass that building the scene took, and time per\n"
                    "mass relative to the smallest size of the same benchmark (1.00: flat)\n");
        std::printf("  %-44s %10s %11s %8s\n", "benchmark", "ms/step", "bytes/mass", "scaling");
        for (const Figure& f : figures) {
            std::printf("  %-44s %10.4f", f.name.c_str(), f.msPerStep);
            if (f.bytesPerMass >= 0) {
                std::printf(" %11.1f", f.bytesPerMass);
            } else {
                std::printf(" %11s", "-");
            }
            std::printf(" %8.2f\n", f.scaling);
        }
        PrintPeers();
    }

  private:
    void ComputeScaling() {
        std::map<std::string, const Figure*> smallest;
        for (const Figure& f : figures) {
            const Figure*& s = smallest[f.family];
            if (!s || f.size < s->size) s = &f;
        }
        for (Figure& f : figures) {
            const Figure& s = *smallest[f.family];
            f.scaling = (f.msPerStep / f.masses) / (s.msPerStep / s.masses);
        }
    }

    // Scenes named "<scene>/<engine>" that ours and at least one other engine ran.
    void PrintPeers() const {
        std::map<std::string, std::map<std::string, double>> scenes;  // "<scene>/<args>" -> engine -> ms
        std::vector<std::string> engines;
        for (const Figure& f : figures) {
            const size_t a = f.name.find('/');
            const size_t b = f.name.find('/', a + 1);
            if (a == std::string::npos) continue;
            const std::string engine = f.name.substr(a + 1, b == std::string::npos ? b : b - a - 1);
            const std::string scene = f.name.substr(0, a) + (b == std::string::npos ? "" : f.name.substr(b));
            scenes[scene][engine] = f.msPerStep;
            if (engine != "kinemo" && std::find(engines.begin(), engines.end(), engine) == engines.end())
                engines.push_back(engine);
        }
        bool header = false;
        for (const auto& [scene, times] : scenes) {
            const auto ours = times.find("kinemo");
            if (ours == times.end() || times.size() < 2) continue;
            if (!header) {
                std::printf("\nCPU time per step (ms) against the other engines; ours / fastest below 1: we are faster\n");
                std::printf("  %-24s %10s", "scene", "kinemo");
                for (const std::string& e : engines) std::printf(" %10s", e.c_str());
                std::printf(" %13s\n", "ours/fastest");
                header = true;
            }
            double fastest = 0;
            std::printf("  %-24s %10.4f", scene.c_str(), ours->second);
            for (const std::string& e : engines) {
                const auto it = times.find(e);
                if (it == times.end()) {
                    std::printf(" %10s", "-");
                    continue;
                }
                std::printf(" %10.4f", it->second);
                if (fastest == 0 || it->second < fastest) fastest = it->second;
            }
            std::printf(" %13.2f\n", ours->second / fastest);
        }
    }

    std::vector<Figure> figures;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
