// The console reporter of the benchmarks that compare their work with a peer library or a budget:
// it collects the time of every run and, once all have run, hands them to the program's ratio
// table. With repetitions (a loaded machine wants them, best with
// --benchmark_enable_random_interleaving) each case's median stands for it, not its last repetition.
#ifndef TIVRA_BENCH_SUPPORT_PEER_TIMES_H
#define TIVRA_BENCH_SUPPORT_PEER_TIMES_H

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class PeerTimesReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians[name] = run.GetAdjustedRealTime();
                cpuMedians[name] = run.GetAdjustedCPUTime();
            } else if (run.run_type == Run::RT_Iteration) {
                times[name] = run.GetAdjustedRealTime();
                cpu[name] = run.GetAdjustedCPUTime();
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [name, median] : medians)
            times[name] = median;
        for (const auto& [name, median] : cpuMedians)
            cpu[name] = median;
        printRatios(times);
    }

protected:
    // Each run's time by its name.
    virtual void printRatios(const std::map<std::string, double>& times) const = 0;
    // Each run's processor time by its name, once all have run: on a machine that other programs
    // keep busy it counts less of the time the program waited for a processor.
    const std::map<std::string, double>& cpuTimes() const { return cpu; }

private:
    std::map<std::string, double> times;
    std::map<std::string, double> medians;
    std::map<std::string, double> cpu;
    std::map<std::string, double> cpuMedians;
};

#endif
