// Runs the benchmarks and, after them, prints how our time per step compares with the other
// engines' for every scene measured against them.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Collects the per-iteration time of every benchmark named "<scene>/<engine>/<n>".
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const std::string name = run.benchmark_name();
            const size_t a = name.find('/');
            const size_t b = name.find('/', a + 1);
            if (a == std::string::npos || b == std::string::npos) continue;
            const std::string scene = name.substr(0, a) + "/" + name.substr(b + 1);
            times[scene][name.substr(a + 1, b - a - 1)] = run.GetAdjustedRealTime();
        }
    }

    void PrintRatios() const {
        bool header = false;
        for (const auto& [scene, engines] : times) {
            auto ours = engines.find("kinemo");
            if (ours == engines.end() || engines.size() < 2) continue;
            if (!header) {
                std::printf("\nTime per step relative to the other engines (below 1: we are faster)\n");
                header = true;
            }
            std::printf("  %-28s", scene.c_str());
            for (const auto& [engine, time] : engines)
                if (engine != "kinemo") std::printf("  vs %s: %.2f", engine.c_str(), ours->second / time);
            std::printf("\n");
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
