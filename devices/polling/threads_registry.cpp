// The registry of polling threads: the build from "Cmv.ini" with its log, the line table, and the
// operations on all threads.
#include "devices/polling/threads_registry.h"

#include "core/settings/settings.h"
#include "devices/polling/line_config.h"
#include "platform/codec.h"
#include "platform/program_path.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <string_view>

THREADS Threads;
// Starts at 1 and is only ever raised, through RaiseMaxRay.
std::atomic<std::int32_t> MaxRay{1};

namespace {

// Equal to THREADS::LineCount, so every number that UsableLineNumber accepts indexes Lines_ at
// number - 1.
constexpr int MaxLineNumber = 256;

// "Cmv.log": written anew by every build, lines in Windows-1251 ending with CR LF. Without a file the
// build goes on unlogged.
class BuildLog {
public:
    BuildLog() {
        const std::string path = MakeProgramPath("Cmv.log");
        // The old file is removed and the new one opened truncated, so each build starts an empty
        // log.
        std::remove(path.c_str());
        File_.open(path, std::ios::binary | std::ios::trunc);
    }
    void Line(std::string_view text) {
        // When the open failed, lines are dropped silently and the build goes on.
        if (File_)
            File_ << Utf8ToCp1251(text) << "\r\n";
    }

private:
    std::ofstream File_;
};

// The decimal number at the position, leading blanks skipped; 0 when there is none.
int NumberAt(std::string_view text, std::size_t position) {
    // Accumulation stops once the value passes 256, so long digit runs cannot overflow. For
    // example, "300" gives 3, then 30, then 300, stops there, and is then rejected; "12a" gives
    // 12; a non-digit start gives 0.
    while (position < text.size() && (text[position] == ' ' || text[position] == '\t'))
        ++position;
    long value = 0;
    while (position < text.size() && std::isdigit(static_cast<unsigned char>(text[position])) &&
           value <= MaxLineNumber) {
        value = value * 10 + (text[position] - '0');
        ++position;
    }
    return static_cast<int>(value);
}

// Rejects 0, which is what NumberAt returns when no number is present.
bool UsableLineNumber(int n) {
    return n >= 1 && n <= MaxLineNumber;
}

void RaiseMaxRay(int n) {
    // On failure compare_exchange_weak reloads current, so the loop ends when the store succeeds
    // or when another thread has already stored a value of at least n.
    std::int32_t current = MaxRay.load();
    while (current < n && !MaxRay.compare_exchange_weak(current, n)) {
    }
}

} // namespace

THREADS::THREADS() = default;

// Stops every thread and then waits for the reaper, so no thread outlives the registry.
THREADS::~THREADS() {
    StopAll();
    WaitForStopped();
}

std::vector<std::shared_ptr<ComThread>> THREADS::List() const {
    std::lock_guard lock(Lock_);
    // Returns a copy so callers can iterate and call into threads without holding Lock_.
    return ThreadList;
}

int THREADS::Count() const {
    std::lock_guard lock(Lock_);
    return static_cast<int>(ThreadList.size());
}

// The registry no longer keeps the returned pointer alive once StopAll has moved the thread out of
// the list.
ComThread* THREADS::GetByIndex(int index) const {
    std::lock_guard lock(Lock_);
    if (index < 0 || static_cast<std::size_t>(index) >= ThreadList.size())
        return nullptr;
    return ThreadList[static_cast<std::size_t>(index)].get();
}

std::shared_ptr<ComThread> THREADS::ShareByRay(std::uint8_t ray) const {
    std::lock_guard lock(Lock_);
    // A uint8_t ray always falls within the 256 entries. The list is searched for the owning
    // shared_ptr, and the result is null after StopAll has cleared both.
    ComThread* thread = Lines_[ray].load();
    for (const std::shared_ptr<ComThread>& t : ThreadList)
        if (t.get() == thread)
            return t;
    return nullptr;
}

void THREADS::SetPingThread(PausableWorker* ping) {
    std::lock_guard lock(Lock_);
    Ping_ = ping;
}

void THREADS::CreateChannels() {
    StopPolling = 0;
    SerialLines = 0;
    UdpSerialLines = 0;
    GatewayLines = 0;
    HeadSerialLines = 0;
    // Weak handles to the lines of earlier stopped threads. Expired ones are pruned, and each new
    // thread gets the rest so that it can wait for them before it opens its own line.
    std::vector<std::weak_ptr<const int>> predecessors;
    {
        std::lock_guard lock(Lock_);
        std::erase_if(Stopped_, [](const std::weak_ptr<const int>& t) { return t.expired(); });
        predecessors = Stopped_;
    }
    // Holding LogLock_ for the whole build keeps LogLineOpen from appending while BuildLog removes
    // and rewrites the file. The order, LogLock_ and then Lock_, is the same one LogLineOpen uses.
    std::lock_guard logLock(LogLock_);
    BuildLog log;
    for (CMVINFO& line : CmvInfoLoadAll()) {
        if (line.Disabled) {
            log.Line(CmvInfoDescribe(line) + ": Не используется...");
            continue;
        }
        // Only kinds 0 to 3 are built, and every other line is still logged.
        if (line.Remote >= 4) {
            log.Line("Ошибочный тип ЦМВ - невозможно создать ЦМВ...");
            continue;
        }
        const std::string& numbers = line.LuchNumbers;
        const int first = NumberAt(numbers, 0);
        if (!UsableLineNumber(first)) {
            log.Line("Не указаны номера лучей - невозможно создать ЦМВ...");
            continue;
        }
        RaiseMaxRay(first);
        // A gateway line without its UDP port asks the gateway for it from its own thread (ReopenLine):
        // the build does no network waits.
        auto thread = std::make_shared<ComThread>(true, line.Log, line.Port, line.Name, line.Remote);
        // ComPort is zero-based and is shown one-based: ComPort 0 logs as "COM1".
        const std::string comPort = std::to_string(line.ComPort + 1);
        switch (line.Remote) {
        case 0:
            ++SerialLines;
            log.Line("Добавлен ЦМВ-Л на последовательном порту COM" + comPort);
            break;
        case 1:
            ++UdpSerialLines;
            log.Line("Добавлен сетевой ЦМВ-Л на порту " + std::to_string(line.Port));
            log.Line("Имя:" + line.Name);
            log.Line("Последовательный порт : COM" + comPort);
            break;
        case 2:
            ++GatewayLines;
            thread->Sdp = line.Sdp;
            log.Line("Добавлен ЦМВ-М на порту " + std::to_string(line.Port));
            log.Line("Имя:" + line.Name);
            log.Line("SDP: " + SdpToText(line.Sdp) +
                     (line.Sdp.Use ? " - Использовать" : " - Не использовать"));
            break;
        // Any remaining Remote value below 4 lands here and counts as HeadSerialLines.
        default:
            ++HeadSerialLines;
            log.Line("Добавлен ЦМВ-М на последовательном порту COM" + comPort);
            break;
        }
        if (line.Log)
            log.Line("Отладка включена");
        {
            std::lock_guard lock(Lock_);
            // The index is the list size at the moment of the push, taken under Lock_, so the
            // threads get 0, 1, 2 and so on in build order, which is what GetByIndex uses.
            thread->SetChannelIndex(static_cast<int>(ThreadList.size()));
            ThreadList.push_back(thread);
        }
        // LineBase is the zero-based first line: "5,7" gives 4.
        thread->Block.LineBase = static_cast<std::uint8_t>(first - 1);
        thread->LinePort = line.ComPort;
        thread->Predecessors = predecessors;
        const auto claim = [&](int number) {
            ComThread* none = nullptr;
            // The compare-exchange from null lets the first thread that names a line keep it. A
            // later thread that names the same line is logged, does not get that entry, and is
            // still built.
            if (!Lines_[static_cast<std::size_t>(number - 1)].compare_exchange_strong(none, thread.get()))
                log.Line("Луч " + std::to_string(number) + " уже назначен другому ЦМВ...");
        };
        claim(first);
        log.Line("Луч: " + std::to_string(first));
        for (std::size_t comma = numbers.find(','); comma != std::string::npos;
             comma = numbers.find(',', comma + 1)) {
            const std::size_t next = comma + 1;
            // A comma at the end or before a line break is skipped, and the scan moves on to the
            // next comma.
            if (next >= numbers.size() || numbers[next] == '\r' || numbers[next] == '\n')
                continue;
            const int number = NumberAt(numbers, next);
            // The first unusable number ends the list: "3,5,x,7" claims 3 and 5 only, because x
            // reads as 0.
            if (!UsableLineNumber(number))
                break;
            RaiseMaxRay(number);
            claim(number);
            log.Line("Луч: " + std::to_string(number));
        }
        log.Line("");
    }
}

void THREADS::ResumeAll() {
    for (const std::shared_ptr<ComThread>& thread : List())
        thread->Resume();
}

void THREADS::StopAll() {
    // The line table is cleared first, so GetByRay and ShareByRay already return null while the
    // threads are being told to stop.
    for (std::atomic<ComThread*>& entry : Lines_)
        entry = nullptr;
    StopPolling = 1;
    std::vector<std::shared_ptr<TThread>> stopping;
    {
        std::lock_guard lock(Lock_);
        for (std::shared_ptr<ComThread>& thread : ThreadList) {
            thread->Terminate();
            // The thread's line handle is kept so that the next build can give it to its threads
            // as a predecessor.
            Stopped_.push_back(thread->LineHeld());
            stopping.push_back(std::move(thread));
        }
        ThreadList.clear();
    }
    // Retire is called outside Lock_. It terminates each thread again and returns at once.
    Reaper_.Retire(std::move(stopping));
}

void THREADS::WaitForStopped() {
    Reaper_.WaitIdle();
}

void THREADS::LogLineOpen(const ComThread& thread, bool opened) {
    std::lock_guard logLock(LogLock_);
    {
        // A thread of an earlier build has nothing to say in this build's log.
        std::lock_guard lock(Lock_);
        // A thread of an earlier build is no longer in ThreadList, so its result is not added to
        // the new build's log.
        if (std::none_of(ThreadList.begin(), ThreadList.end(),
                         [&](const std::shared_ptr<ComThread>& t) { return t.get() == &thread; }))
            return;
    }
    // The file is opened for appending, unlike BuildLog, so this build's entries are kept.
    std::ofstream file(MakeProgramPath("Cmv.log"), std::ios::binary | std::ios::app);
    if (file)
        file << Utf8ToCp1251(thread.DescribeLine() + ": " +
                             (opened ? "Порт успешно открыт..." : "Не удалось открыть порт..."))
             << "\r\n";
}

bool THREADS::PauseAll() {
    const std::vector<std::shared_ptr<ComThread>> threads = List();
    PausableWorker* ping = nullptr;
    {
        std::lock_guard lock(Lock_);
        ping = Ping_;
    }
    for (std::size_t i = 0; i < threads.size(); ++i) {
        // On the first refusal, only the threads paused before index i are released.
        if (!threads[i]->RequestPause()) {
            for (std::size_t j = 0; j < i; ++j)
                threads[j]->ReleasePause();
            return false;
        }
    }
    // When the ping thread refuses, every polling thread, which by now has been paused, is
    // released.
    if (ping && !ping->RequestPause()) {
        for (const std::shared_ptr<ComThread>& thread : threads)
            thread->ReleasePause();
        return false;
    }
    return true;
}

void THREADS::ReleaseAll() {
    for (const std::shared_ptr<ComThread>& thread : List())
        if (!thread->NotPaused())
            thread->ReleasePause();
    PausableWorker* ping = nullptr;
    {
        std::lock_guard lock(Lock_);
        ping = Ping_;
    }
    if (ping && !ping->NotPaused())
        ping->ReleasePause();
}

void THREADS::SetGatewayTimeout(int ms) {
    for (const std::shared_ptr<ComThread>& thread : List())
        if (thread->Block.LineKind == 2)
            thread->Block.SetGatewayTimeout(ms);
}

void RestartChannels() {
    // Lowering the time-out to 1 ms before StopAll makes stopping gateway threads give up quickly.
    // The later SetGatewayTimeout reaches only the new build, because StopAll has emptied the
    // list, so the old threads keep 1 ms.
    Threads.SetGatewayTimeout(1);
    Threads.StopAll();
    Threads.CreateChannels();
    Threads.SetGatewayTimeout(CmvTimeOut);
    Threads.ResumeAll();
}
