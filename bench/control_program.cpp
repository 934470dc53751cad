// Statements per second of a typical cyclic control program: declarations, a counter, a loop with a
// branch, a subroutine building a text, as the polling thread of channel 0 runs it after every cycle.
#include "core/program/prog_vars.h"
#include "script/basic_translator.h"

#include <benchmark/benchmark.h>

namespace {

constexpr const char* CyclicProgram = "dim count as integer\r\n"
                                      "dim total as double\r\n"
                                      "dim text as string\r\n"
                                      "count = count + 1\r\n"
                                      "total = 0.0\r\n"
                                      "for i = 1 to 10\r\n"
                                      "  if i % 2 = 0 then\r\n"
                                      "    total = total + i * 1.5\r\n"
                                      "  else\r\n"
                                      "    total = total - 0.25\r\n"
                                      "  endif\r\n"
                                      "next\r\n"
                                      "gosub report\r\n"
                                      "if count % 100000 = 0 then count = 0; endif\r\n"
                                      "end\r\n"
                                      "\r\n"
                                      "report:;\r\n"
                                      "text = \"n=\" + count + \" t=\" + total\r\n"
                                      "return\r\n";

// Statements one run executes after the first: 3 DIM lines passed over, 2 assignments, FOR, 10 times IF,
// one assignment, ELSE, ENDIF and NEXT, GOSUB, the assignment and RETURN, IF and ENDIF, END.
constexpr int StatementsPerRun = 3 + 2 + 1 + 10 * 5 + 3 + 2 + 1;

void BM_CyclicProgramRun(benchmark::State& state) {
    MyProgVars.Clear();
    BASICTRANSLATOR interpreter;
    interpreter.SetProgramText(CyclicProgram);
    if (!interpreter.Run()) {
        state.SkipWithError("the program failed");
        return;
    }
    for (auto _ : state) {
        if (!interpreter.Run()) {
            state.SkipWithError("the program failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * StatementsPerRun);
    state.counters["statements/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * StatementsPerRun), benchmark::Counter::kIsRate);
    MyProgVars.Clear();
}
BENCHMARK(BM_CyclicProgramRun);

} // namespace
