#pragma once
// Lets the user-interface thread's pending events run from inside a long loop, at every step, without entering the
// kernel at steps where none arrived. Asking the event loop itself costs a system call (a poll of its descriptors)
// even when nothing is waiting; here io_uring watches those descriptors and reports in memory the loop can read.
// Events that come through no descriptor (timers falling due, descriptors added meanwhile) are let in at the
// latest after `longestWait`. Where the watch cannot be set up, every step runs the event loop.
#include <QtGlobal>

#include <chrono>
#include <memory>

namespace kca {

class PendingEvents final {
public:
    explicit PendingEvents(std::chrono::milliseconds longestWait = std::chrono::milliseconds(4));
    ~PendingEvents();
    Q_DISABLE_COPY_MOVE(PendingEvents)

    // Runs the thread's pending events if any may be waiting.
    void letIn();

    // Whether something may be waiting: true whenever the watch is not running.
    bool mayBeWaiting() const;
    bool watching() const { return m_watch != nullptr; }

private:
    class Watch;
    std::unique_ptr<Watch> m_watch;
};

} // namespace kca
