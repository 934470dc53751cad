#pragma once
// Answers to SMS queries: L faulty lifts, S<n> state, Q<n> link quality, P<n> stop of a lift. Runs in the
// SMS thread.
#include "remote/sms/sms_main_window.h"
#include "remote/sms/sms_queue.h"

#include <memory>
#include <string>

inline constexpr const char* SmsQueryError = "Ошибка в запросе";

// Logs the query in "SmsZapros.log", then, when the sender is a subscriber, queues the answer to the
// sender's number. A stop is answered once the main window reports its outcome.
void AnswerSmsQuery(const std::string& sender, const std::string& text,
                    const std::shared_ptr<SmsQueue>& answers, SmsMainWindow& mainWindow);
