/*
 * Emulates window handles and messages over per-thread task queues: RegisterWindow maps a fresh
 * handle to a receiver and the message loop whose owner thread runs it. Posting queues a task that
 * looks the window up again when it runs. Sending from the owner thread calls the receiver at
 * once; from any other thread it queues a task and blocks on a shared SendState until the receiver
 * returns, the window closes or, with a time-out, no receiver started in time. Unregistering
 * removes the entry, releases waiting senders with 0 and, off the owner thread, waits for calls in
 * progress.
 */
#include "platform/window_messages.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// The answer a sender waits for.
struct SendState {
    std::mutex Lock;
    std::condition_variable Changed;
    bool Done = false;
    LRESULT Result = 0;

    // Only the first result counts, so the later Finish(0) from SendTask's destructor leaves a
    // real result alone.
    void Finish(LRESULT result) {
        {
            std::lock_guard lock(Lock);
            if (Done)
                return;
            Done = true;
            Result = result;
        }
        Changed.notify_all();
    }

    LRESULT Wait() {
        std::unique_lock lock(Lock);
        Changed.wait(lock, [this] { return Done; });
        return Result;
    }

    // The receiver is about to run; false when the sender gave up before (the message is withdrawn).
    bool Start() {
        std::lock_guard lock(Lock);
        if (Withdrawn)
            return false;
        Started = true;
        Changed.notify_all();
        return true;
    }

    // Waits up to the time given for a receiver to start; one that started is waited for to the end.
    // None when none started in time: the message is withdrawn and never delivered.
    std::optional<LRESULT> WaitFor(std::chrono::milliseconds timeout) {
        std::unique_lock lock(Lock);
        // A receiver that started in time is waited for without limit; marking the state withdrawn
        // makes a later Start fail, so the message is not delivered after its sender left.
        if (!Changed.wait_for(lock, timeout, [this] { return Done || Started; })) {
            Withdrawn = true;
            return std::nullopt;
        }
        Changed.wait(lock, [this] { return Done; });
        return Result;
    }

    bool Started = false;
    bool Withdrawn = false;
};

// A sent message on its way; a sender never waits for a task that was dropped unrun.
struct SendTask {
    std::shared_ptr<SendState> State;
    Message Msg;

    SendTask(std::shared_ptr<SendState> state, Message msg) : State(std::move(state)), Msg(std::move(msg)) {}
    // However the task ends, run, withdrawn or destroyed unrun, its destruction releases a waiting
    // sender with 0.
    ~SendTask() { State->Finish(0); }
    SendTask(const SendTask&) = delete;
    SendTask& operator=(const SendTask&) = delete;
};

// Held by shared_ptr so a call in progress keeps the entry alive after it leaves the table.
struct WindowEntry {
    MessageReceiver Receiver;
    MessageLoop* Loop = nullptr;
    // Guarded by the table's lock.
    int ActiveCalls = 0;
    std::vector<std::shared_ptr<SendState>> PendingSends; // senders whose receiver has not started
};

struct WindowTable {
    std::mutex Lock;
    std::condition_variable CallEnded;
    std::unordered_map<HWND, std::shared_ptr<WindowEntry>> Windows;
    HWND Next = 1;
};

WindowTable& Table() {
    static WindowTable table;
    return table;
}

// Removes one sender by identity; the table's lock must be held.
void ForgetSend(WindowEntry& entry, const SendState* send) {
    auto& pending = entry.PendingSends;
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [send](const std::shared_ptr<SendState>& s) { return s.get() == send; }),
                  pending.end());
}

void ForgetPendingSend(HWND window, const SendState* send) {
    WindowTable& table = Table();
    std::lock_guard lock(table.Lock);
    const auto it = table.Windows.find(window);
    if (it != table.Windows.end())
        ForgetSend(*it->second, send);
}

// Runs the window's receiver on the calling thread (its owner), outside the table's lock.
// False when the window is closed.
bool Deliver(HWND window, Message& msg, LRESULT& result, const SendState* send = nullptr) {
    WindowTable& table = Table();
    std::shared_ptr<WindowEntry> entry;
    {
        // The window is looked up when the call runs, so a message to a window closed meanwhile is
        // dropped.
        std::lock_guard lock(table.Lock);
        const auto it = table.Windows.find(window);
        if (it == table.Windows.end())
            return false;
        entry = it->second;
        ++entry->ActiveCalls;
        // Once its receiver starts, closing must no longer release this sender with 0.
        if (send)
            ForgetSend(*entry, send);
    }
    struct CallEnd {
        WindowTable& Table;
        WindowEntry& Entry;
        // Counts the call down even when the receiver throws, and wakes a closing thread waiting
        // for ActiveCalls to reach 0.
        ~CallEnd() {
            {
                std::lock_guard lock(Table.Lock);
                --Entry.ActiveCalls;
            }
            Table.CallEnded.notify_all();
        }
    } callEnd{table, *entry};
    result = entry->Receiver(msg);
    return true;
}

// Closes an entry already taken out of the table; the table's lock is held.
void CloseEntry(WindowTable& table, std::unique_lock<std::mutex>& lock,
                const std::shared_ptr<WindowEntry>& entry) {
    for (const auto& send : entry->PendingSends)
        send->Finish(0);
    entry->PendingSends.clear();
    // The owner thread may be closing from inside one of its own receivers, so it does not wait;
    // any other thread waits, the table's lock released meanwhile, until calls in progress end.
    if (!entry->Loop->IsOwnerThread())
        table.CallEnded.wait(lock, [&entry] { return entry->ActiveCalls == 0; });
}

bool PostOwnedMessage(HWND window, Message msg) {
    WindowTable& table = Table();
    auto shared = std::make_shared<Message>(std::move(msg));
    std::lock_guard lock(table.Lock);
    const auto it = table.Windows.find(window);
    if (it == table.Windows.end())
        return false;
    return it->second->Loop->Post([window, shared] {
        LRESULT ignored = 0;
        Deliver(window, *shared, ignored);
    });
}

// Sends the message; with a time-out, a message whose receiver has not started in time is withdrawn.
std::optional<LRESULT> SendOwnedMessage(HWND window, Message msg,
                                        std::optional<std::chrono::milliseconds> timeout = std::nullopt) {
    WindowTable& table = Table();
    auto state = std::make_shared<SendState>();
    {
        std::unique_lock lock(table.Lock);
        const auto it = table.Windows.find(window);
        // An unknown window yields 0 rather than an empty optional, so SendMessage's dereference
        // always has a value.
        if (it == table.Windows.end())
            return 0;
        WindowEntry& entry = *it->second;
        if (entry.Loop->IsOwnerThread()) {
            lock.unlock();
            LRESULT result = 0;
            Deliver(window, msg, result);
            return result;
        }
        // Listed as pending before the task is posted, so a close that comes first still releases
        // this sender.
        entry.PendingSends.push_back(state);
        auto task = std::make_shared<SendTask>(state, std::move(msg));
        const bool queued = entry.Loop->Post([window, task] {
            LRESULT result = 0;
            // The sender timed out and withdrew the message: drop it and clear it from the pending
            // list.
            if (!task->State->Start()) {
                ForgetPendingSend(window, task->State.get());
                return;
            }
            if (Deliver(window, task->Msg, result, task->State.get()))
                task->State->Finish(result);
        });
        if (!queued) {
            ForgetSend(entry, state.get());
            return 0;
        }
    }
    // Waiting starts only after the table's lock is released, so the receiver's thread can
    // deliver.
    if (!timeout)
        return state->Wait();
    return state->WaitFor(*timeout);
}

Message MakeMessage(UINT msg, WPARAM wParam, LPARAM lParam, std::unique_ptr<std::string> text = nullptr) {
    Message m;
    m.Msg = msg;
    m.WParam = wParam;
    m.LParam = lParam;
    m.Text = std::move(text);
    return m;
}

} // namespace

// The queue belongs to the thread that constructs it until BindToCurrentThread moves it.
MessageQueue::MessageQueue() : Owner_(std::this_thread::get_id()) {}

MessageQueue::~MessageQueue() {
    // Its windows are closed first, so no entry keeps pointing at a destroyed queue.
    UnregisterWindowsOf(*this);
}

bool MessageQueue::Post(std::function<void()> task) {
    {
        std::lock_guard lock(Lock_);
        Tasks_.push_back(std::move(task));
    }
    Arrived_.notify_all();
    return true;
}

bool MessageQueue::IsOwnerThread() const {
    std::lock_guard lock(Lock_);
    return Owner_ == std::this_thread::get_id();
}

void MessageQueue::BindToCurrentThread() {
    std::lock_guard lock(Lock_);
    Owner_ = std::this_thread::get_id();
}

std::size_t MessageQueue::Pump() {
    std::size_t count;
    {
        std::lock_guard lock(Lock_);
        count = Tasks_.size();
    }
    // Only tasks queued when pumping starts run now, each outside the lock, so a task may post
    // more for the next pump. Example: three queued, the first posts one: 3 is returned and 1
    // stays pending.
    for (std::size_t i = 0; i < count; ++i) {
        std::function<void()> task;
        {
            std::lock_guard lock(Lock_);
            task = std::move(Tasks_.front());
            Tasks_.pop_front();
        }
        task();
    }
    return count;
}

std::size_t MessageQueue::WaitAndPump(std::chrono::milliseconds timeout) {
    {
        std::unique_lock lock(Lock_);
        if (!Arrived_.wait_for(lock, timeout, [this] { return !Tasks_.empty(); }))
            return 0;
    }
    return Pump();
}

std::size_t MessageQueue::Pending() const {
    std::lock_guard lock(Lock_);
    return Tasks_.size();
}

HWND RegisterWindow(MessageReceiver receiver, MessageLoop& loop) {
    WindowTable& table = Table();
    auto entry = std::make_shared<WindowEntry>();
    entry->Receiver = std::move(receiver);
    entry->Loop = &loop;
    std::lock_guard lock(table.Lock);
    // Handles count up from 1 and skip 0 after a wrap-around, so 0 is never handed out.
    const HWND window = table.Next++;
    if (table.Next == 0)
        table.Next = 1;
    table.Windows.emplace(window, std::move(entry));
    return window;
}

void UnregisterWindow(HWND window) {
    WindowTable& table = Table();
    std::unique_lock lock(table.Lock);
    const auto it = table.Windows.find(window);
    if (it == table.Windows.end())
        return;
    // The entry leaves the table before closing, so no new call can find it while CloseEntry
    // waits.
    const std::shared_ptr<WindowEntry> entry = std::move(it->second);
    table.Windows.erase(it);
    CloseEntry(table, lock, entry);
}

void UnregisterWindowsOf(MessageLoop& loop) {
    WindowTable& table = Table();
    std::unique_lock lock(table.Lock);
    // Entries are collected first because CloseEntry may release the lock while it waits, and the
    // map could change under the iteration.
    std::vector<std::shared_ptr<WindowEntry>> closed;
    for (auto it = table.Windows.begin(); it != table.Windows.end();) {
        if (it->second->Loop == &loop) {
            closed.push_back(std::move(it->second));
            it = table.Windows.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& entry : closed)
        CloseEntry(table, lock, entry);
}

bool IsWindow(HWND window) {
    WindowTable& table = Table();
    std::lock_guard lock(table.Lock);
    return table.Windows.count(window) != 0;
}

bool PostMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    return PostOwnedMessage(window, MakeMessage(msg, wParam, lParam));
}

bool PostMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, std::string text) {
    return PostOwnedMessage(window,
                            MakeMessage(msg, wParam, lParam, std::make_unique<std::string>(std::move(text))));
}

LRESULT SendMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Blocks until the receiver returns or the window closes; 0 for an unknown window.
    return *SendOwnedMessage(window, MakeMessage(msg, wParam, lParam));
}

std::optional<LRESULT> SendMessageTimeout(HWND window, UINT msg, WPARAM wParam, LPARAM lParam,
                                          std::chrono::milliseconds timeout) {
    // Empty when no receiver started within the time-out.
    return SendOwnedMessage(window, MakeMessage(msg, wParam, lParam), timeout);
}

LRESULT SendMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, std::string text) {
    return *SendOwnedMessage(
        window, MakeMessage(msg, wParam, lParam, std::make_unique<std::string>(std::move(text))));
}
