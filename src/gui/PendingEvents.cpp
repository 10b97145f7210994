/*
 * An io_uring polls the descriptors of the thread's GLib event loop, so asking whether events wait
 * takes a look at the completion queue in shared memory and at a clock. letIn() asks first, then
 * runs the events, then has the watch renew the polls that completed. Without a watch, because it
 * could not start or could not be renewed, letIn() runs the event loop at every call.
 */
#include "gui/PendingEvents.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>

#include <glib.h>
#include <liburing.h>

#include <vector>

namespace kca {

namespace {

// The descriptors the thread's event loop polls; empty when it cannot be asked.
std::vector<GPollFD> loopDescriptors()
{
    std::vector<GPollFD> fds;
    GMainContext *context = g_main_context_ref_thread_default();
    // The query needs the context owned by this thread. It returns how many descriptors there are,
    // which may be more than fit: with 11, the first pass fills 8, grows the vector to 11 and asks
    // again.
    if (g_main_context_acquire(context)) {
        fds.resize(8);
        for (;;) {
            gint timeout = 0;
            const int count = g_main_context_query(context, G_MAXINT, &timeout, fds.data(), int(fds.size()));
            const bool complete = std::size_t(count) <= fds.size();
            fds.resize(std::size_t(count));
            if (complete)
                break;
        }
        g_main_context_release(context);
    }
    g_main_context_unref(context);
    return fds;
}

} // namespace

class PendingEvents::Watch final {
public:
    static std::unique_ptr<Watch> start(std::chrono::milliseconds longestWait)
    {
        // Only GLib's loop can be asked for its descriptors.
        QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
        if (!dispatcher || !dispatcher->inherits("QEventDispatcherGlib"))
            return {};
        std::vector<GPollFD> fds = loopDescriptors();
        if (fds.empty())
            return {};
        std::unique_ptr<Watch> watch(new Watch(longestWait));
        // At least one entry per descriptor, so the first round of arm() finds a free entry for
        // each.
        if (io_uring_queue_init(unsigned(fds.size()), &watch->m_ring, 0) != 0)
            return {};
        // From here the destructor has a ring to close; a return before this leaves it alone.
        watch->m_ringReady = true;
        watch->m_fds = std::move(fds);
        for (std::size_t i = 0; i < watch->m_fds.size(); ++i)
            watch->arm(i);
        if (io_uring_submit(&watch->m_ring) != int(watch->m_fds.size()))
            return {};
        watch->m_deadline.setRemainingTime(longestWait);
        return watch;
    }

    ~Watch()
    {
        if (m_ringReady)
            io_uring_queue_exit(&m_ring);
    }
    Q_DISABLE_COPY_MOVE(Watch)

    bool due() const { return io_uring_cq_ready(&m_ring) > 0 || m_deadline.hasExpired(); }

    // After the event loop ran: watch again what it took in. False when the watch cannot go on.
    bool rearm()
    {
        unsigned head = 0;
        unsigned seen = 0;
        int armed = 0;
        io_uring_cqe *cqe = nullptr;
        io_uring_for_each_cqe(&m_ring, head, cqe)
        {
            ++seen;
            // A failed poll (its descriptor closed) is not renewed; the deadline still lets its events in.
            if (cqe->res >= 0 && cqe->user_data < m_fds.size() && arm(std::size_t(cqe->user_data)))
                ++armed;
        }
        // Entries not renewed count in seen too, or they would stay in the queue and keep due()
        // true.
        io_uring_cq_advance(&m_ring, seen);
        if (armed > 0 && io_uring_submit(&m_ring) != armed)
            return false;
        m_deadline.setRemainingTime(m_longestWait);
        return true;
    }

private:
    explicit Watch(std::chrono::milliseconds longestWait) : m_longestWait(longestWait) {}

    bool arm(std::size_t index)
    {
        io_uring_sqe *sqe = io_uring_get_sqe(&m_ring);
        if (!sqe)
            return false;
        // A poll of this kind completes once, hence rearm(). On a descriptor that is ready already
        // it completes at once, so input left unread is reported again.
        io_uring_prep_poll_add(sqe, m_fds[index].fd, m_fds[index].events);
        io_uring_sqe_set_data64(sqe, index);
        return true;
    }

    const std::chrono::milliseconds m_longestWait;
    io_uring m_ring{};
    bool m_ringReady = false;
    std::vector<GPollFD> m_fds;
    QDeadlineTimer m_deadline;
};

PendingEvents::PendingEvents(std::chrono::milliseconds longestWait) : m_watch(Watch::start(longestWait)) {}

PendingEvents::~PendingEvents() = default;

bool PendingEvents::mayBeWaiting() const
{
    return !m_watch || m_watch->due();
}

void PendingEvents::letIn()
{
    if (!mayBeWaiting())
        return;
    // Run before rearm(): polls renewed first would complete at once on the input still waiting.
    QCoreApplication::processEvents();
    if (m_watch && !m_watch->rearm())
        m_watch.reset();
}

} // namespace kca
