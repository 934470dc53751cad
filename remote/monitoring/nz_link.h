#pragma once
// The one monitoring-link thread of the program: null while the link is off. Starting plugs it into the
// object senders of the polling threads; stopping unplugs it first, then ends and joins the thread.
#include "remote/monitoring/nz_thread.h"

#include <memory>

std::shared_ptr<TNZThread> NorvekThread();

// Builds the thread (suspended, the tree requested), makes it the one link and resumes it. A running link
// is stopped first.
std::shared_ptr<TNZThread> StartNorvekLink(NZSETUP& setup, std::shared_ptr<NzMainWindow> mainWindow,
                                           std::shared_ptr<SystemClock> clock = nullptr);
// Unplugs the link, asks it to end and waits for it. Nothing while the link is off.
void StopNorvekLink();
