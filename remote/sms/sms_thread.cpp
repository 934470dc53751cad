/*
 * Runs the modem loop of the SMS thread. Each cycle waits CyclePause, opens and checks the modem
 * if its port is closed, then either empties the queue on request or takes one entry. A
 * ':'-prefixed entry is a pause and a number:text entry is a message to send. When the queue is
 * empty and queries are enabled, the cycle reads stored messages and answers them through
 * AnswerSmsQuery onto the same queue. A port reported broken is closed, so the next cycle opens it
 * again. StartSmsThread and StopSmsThread create and destroy the single instance held in
 * SmsSenderThread.
 */
#include "remote/sms/sms_thread.h"

#include "core/files/file.h"
#include "core/files/serial_log.h"
#include "core/settings/settings.h"
#include "devices/transport/termios_serial_device.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/program_path.h"
#include "remote/sms/sms_query.h"
#include "core/text/translit.h"

#include <climits>

// Set and cleared only by StartSmsThread and StopSmsThread; the notices check it for null before
// queuing.
SmsThread* SmsSenderThread = nullptr;

namespace {

constexpr int LastPort = 3;       // COM1..COM4
constexpr int FallbackPort = 1;   // COM2
constexpr int ModemBaudIndex = 7; // 19200
constexpr std::size_t MaxNumberDigits = 30;
constexpr std::size_t MaxLatinText = 160;
constexpr int PauseStepMs = 10;

void LogGeneral(const std::string& text) {
    if (SerialLog)
        SerialLog->Write(text);
}

void WriteLog(TAppendFile& log, const std::string& text) {
    if (!log.IsOpen())
        return;
    const std::string bytes = Utf8ToCp1251(text);
    log.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

// Without a device given, the termios port is used.
std::unique_ptr<SerialDevice> PortDevice(std::unique_ptr<SerialDevice> device) {
    if (device)
        return device;
    return std::make_unique<TermiosSerialDevice>();
}

// Milliseconds of a pause entry ":<ms>"; malformed or negative gives 0.
long long PauseMs(const std::string& entry) {
    // ":2500" gives 2500, ":x" gives 0, and a value past INT_MAX is clamped to INT_MAX.
    long long ms = 0;
    for (std::size_t i = 1; i < entry.size() && entry[i] >= '0' && entry[i] <= '9'; ++i) {
        ms = ms * 10 + (entry[i] - '0');
        if (ms > INT_MAX)
            return INT_MAX;
    }
    return ms;
}

} // namespace

SmsThread::SmsThread(bool createSuspended, SmsMainWindow* mainWindow, std::unique_ptr<SerialDevice> device)
    : TThread(createSuspended), Modem_(PortDevice(std::move(device))),
      MainWindow_(mainWindow ? mainWindow : &StandIn_) {
    // Lets modem waits end as soon as the thread is told to terminate.
    Modem_.StopRequested = [this] { return Terminated(); };
    StartUnlessSuspended();
}

SmsThread::~SmsThread() {
    StopThread();
}

void SmsThread::AddSms(std::string_view number, std::string_view text) {
    Queue_->Add(number, text);
}

std::size_t SmsThread::QueueCount() const {
    return Queue_->Count();
}

void SmsThread::RequestClear() {
    ClearRequest_.store(true);
}

void SmsThread::ClearQueue() {
    Queue_->Clear();
}

void SmsThread::OpenModem() {
    int port = SmsPort.load();
    if (port < 0 || port > LastPort) {
        // The setting stays as the user left it; the modem is looked for on COM2.
        if (!PortReported_)
            LogGeneral("SMS: номер порта модема SmsPort=" + std::to_string(port) +
                       " вне пределов 0..3, модем ищется на COM" + std::to_string(FallbackPort + 1));
        // The range report is logged once for the thread's life; the open failure is logged once
        // until the next successful open.
        PortReported_ = true;
        port = FallbackPort;
    }
    Modem_.SetPortNumber(port);
    Modem_.BaudIndex = ModemBaudIndex;
    Modem_.Parity = SerialParity::None;
    Modem_.StopBits = SerialStopBits::One;
    if (!Modem_.Open()) {
        if (!OpenFailReported_)
            LogGeneral("SMS: не удается открыть порт модема COM" + std::to_string(port + 1));
        OpenFailReported_ = true;
        return;
    }
    OpenFailReported_ = false;
    Modem_.SetDtr(true);
    // A termination during the start pause leaves the port open without the AT check.
    if (SleepOrTerminated(ModemStartPause))
        return;
    static constexpr char At[] = "at\r";
    // "at\r" is three bytes; only an OK within ModemAnswerWaitMs marks the modem ready.
    if (Modem_.Write(At, 3) && Modem_.WaitForMs("OK", ModemAnswerWaitMs))
        SmsModemReady.store(true);
    // Drops whatever else the modem sent, so the next command starts with empty input.
    Modem_.ClearBuffers();
}

void SmsThread::Pause(const std::string& entry) {
    const long long ms = PauseMs(entry);
    // Slept in 10 ms steps so a termination is noticed; the remainder under 10 ms is dropped, so
    // 2505 ms sleeps 2500.
    for (long long step = 0; step < ms / PauseStepMs; ++step)
        if (SleepOrTerminated(std::chrono::milliseconds(PauseStepMs)))
            return;
}

void SmsThread::SendEntry(const std::string& entry) {
    // An entry without a colon has no text, and its whole length is the head.
    const std::size_t colon = entry.find(':');
    const std::string_view head = std::string_view(entry).substr(0, colon);
    const std::string text = colon == std::string::npos ? std::string() : entry.substr(colon + 1);
    // The number is made of the digits; a "+" before them marks an international number.
    std::string digits;
    bool international = false;
    // Other characters are ignored and a "+" counts only before the first digit: "+7 (912) 345"
    // gives "+7912345", "7+1" gives "71".
    for (char c : head) {
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c == '+' && digits.empty())
            international = true;
    }
    // A longer number is dropped without a log line.
    if (digits.size() > MaxNumberDigits)
        return;
    const std::string number = international && !digits.empty() ? "+" + digits : digits;

    // The entry is logged before the port is checked, so it appears even when nothing is sent.
    TAppendFile log(MakeProgramPath("Sms.log"));
    WriteLog(log, FormatDateTime("dd.mm.yyyy hh:nn:ss", Now()) + "\r\n" + entry + "\r\n");
    const std::string latin = Utf8Truncate(TranslitToLatin(text), MaxLatinText);
    // The entry is already off the queue, so with the port closed it is not sent.
    if (!Modem_.IsOpen())
        return;
    const bool sent = Modem_.SendSms(number, latin);
    (sent ? SentCount : FailedCount).fetch_add(1);
    WriteLog(log, std::string(sent ? "ПОСЛАНО" : "Не удалось послать") + "\r\n");
}

void SmsThread::Execute() {
    const auto answer = [this](const std::string& sender, const std::string& text) {
        AnswerSmsQuery(sender, text, Queue_, *MainWindow_);
    };
    while (!Terminated()) {
        // The pause comes first, so every cycle, the first included, waits CyclePause.
        if (SleepOrTerminated(CyclePause))
            break;
        if (!Modem_.IsOpen())
            OpenModem();
        // exchange clears the flag as it reads it; a clear takes the place of this cycle's send
        // and poll.
        if (ClearRequest_.exchange(false)) {
            ClearQueue();
        } else if (Modem_.IsOpen() && !Terminated()) {
            // At most one entry per cycle.
            if (const std::optional<std::string> entry = Queue_->TakeFirst()) {
                if (!entry->empty() && entry->front() == ':')
                    Pause(*entry);
                else
                    SendEntry(*entry);
            }
            // Stored messages are read only with nothing left to send, so answers queued by a poll
            // go out in later cycles before the next poll.
            if (Queue_->Count() == 0 && SmsZapros.load() && !Terminated()) {
                Modem_.ReadSms(answer);
                PollCount.fetch_add(1);
            }
        }
        // Closing here makes the next cycle open the port and repeat the AT check.
        if (Modem_.Broken()) {
            // A modem unplugged or gone: the port is opened and the modem set up again.
            LogGeneral("SMS: ошибка порта модема, порт будет открыт заново");
            Modem_.Close();
        }
        Cycles.fetch_add(1);
    }
    // Entries still queued when the loop ends are discarded.
    ClearQueue();
}

void StartSmsThread(SmsMainWindow* mainWindow) {
    // Only one thread, and only when SMS is enabled; it is created suspended and resumed once
    // assigned.
    if (SmsSenderThread || !SmsEnable.load())
        return;
    SmsSenderThread = new SmsThread(true, mainWindow);
    SmsSenderThread->Resume();
}

void StopSmsThread() {
    // The global is cleared before the wait, so the notices stop queuing to a thread that is
    // stopping.
    SmsThread* thread = SmsSenderThread;
    SmsSenderThread = nullptr;
    if (!thread)
        return;
    // Terminate makes Terminated() true, which ends the loop and, through StopRequested, any modem
    // wait; WaitFor lets Execute finish before the delete.
    thread->Terminate();
    thread->WaitFor();
    delete thread;
}
