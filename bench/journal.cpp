// Appending events to a journal, and scanning a journal of one million records.
#include "journal/journal.h"
#include "journal/journal_files.h"
#include "platform/program_path.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A program folder of its own, removed at exit.
class BenchFolder {
public:
    // mkdtemp replaces the trailing XXXXXX in place, so the string's buffer must be writable;
    // without the folder no benchmark can run, hence the abort.
    BenchFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kavlo-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            std::abort();
        // The trailing slash lets callers append a file name directly; SetProgramFolder makes this
        // the program folder for the journal code.
        Path = tmpl + "/";
        SetProgramFolder(Path);
    }
    ~BenchFolder() {
        std::error_code ec;
        // The error_code overload is used so that a failed removal during static destruction does
        // not throw.
        std::filesystem::remove_all(Path, ec);
    }
    std::string Path;
};

// A function-local static: the folder is made on first use and removed when the program exits.
BenchFolder& Folder() {
    static BenchFolder folder;
    return folder;
}

JOURNALREC Event(int i) {
    JOURNALREC rec;
    rec.Init();
    // The name repeats every 500 records, so a million records hold each name 2000 times; the
    // location cycles over 7 values.
    rec.SetName("Лифт " + std::to_string(i % 500));
    rec.SetLocation("Подъезд " + std::to_string(i % 7));
    rec.Value = i;
    rec.Kind = static_cast<std::uint8_t>(i % 32);
    return rec;
}

constexpr int MillionRecords = 1000000;

// "Big.jur": one million records, written once.
const std::string& BigJournal() {
    // The lambda runs once, on the first call, and the file is written before any timed loop
    // starts.
    static const std::string name = [] {
        Folder();
        std::ofstream out(Folder().Path + "Big.jur", std::ios::binary);
        std::string chunk;
        for (int i = 0; i < MillionRecords; ++i) {
            chunk += Event(i).ToBytes();
            // Records are gathered into chunks of at least 1 MiB (1u << 20 = 1048576 bytes), so
            // the file is written about once per MiB instead of once per record.
            if (chunk.size() >= (1u << 20)) {
                out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
                chunk.clear();
            }
        }
        // Writes what is left, which is under 1 MiB and may be empty.
        out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        // Only the bare name is returned, the same form BM_JournalAdd passes to Open, while the
        // file itself lies under Folder().Path.
        return std::string("Big.jur");
    }();
    return name;
}

void BM_JournalAdd(benchmark::State& state) {
    Folder();
    // Each argument gets its own file, removed first, so the two runs never share a journal and
    // each starts empty.
    const std::string name = "Add" + std::to_string(state.range(0)) + ".jur";
    std::filesystem::remove(Folder().Path + name);
    JOURNAL journal;
    journal.Open(name);
    journal.Limit = static_cast<std::int32_t>(state.range(0));
    int i = 0;
    for (auto _ : state) {
        JOURNALREC rec = Event(i++);
        // A failed append marks the run as an error, but the loop keeps going.
        if (!journal.Add(rec, rec.Kind, nullptr))
            state.SkipWithError("append failed");
    }
    state.SetItemsProcessed(state.iterations());
}
// Without archiving, and with the default limit of 4096 (an archive every 4096 appends).
BENCHMARK(BM_JournalAdd)->Arg(0)->Arg(4096);

void BM_JournalCountNameKinds(benchmark::State& state) {
    const std::string& name = BigJournal();
    for (auto _ : state)
        benchmark::DoNotOptimize(JournalCountNameKinds(name, "лифт 42", 0xFFFFFFFFu, 0));
    state.SetItemsProcessed(state.iterations() * MillionRecords);
    // For example, 3 iterations count 3 × 1,000,000 × JOURNALREC_SIZE bytes; the cast keeps the
    // product in 64 bits.
    state.SetBytesProcessed(state.iterations() * MillionRecords * static_cast<std::int64_t>(JOURNALREC_SIZE));
}
BENCHMARK(BM_JournalCountNameKinds)->Unit(benchmark::kMillisecond);

void BM_JournalReadEveryRecord(benchmark::State& state) {
    const std::string& name = BigJournal();
    for (auto _ : state) {
        std::int64_t sum = 0;
        // The callback returns true for every record, and summing Value keeps each record's read
        // from being optimised away.
        JournalForEachRecord(name, [&](const JOURNALREC& rec) {
            sum += rec.Value;
            return true;
        });
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * MillionRecords);
}
BENCHMARK(BM_JournalReadEveryRecord)->Unit(benchmark::kMillisecond);

} // namespace
