#pragma once
// Root reads and writes whatever a file's mode says. Tests of refusals by mode take the user nobody's permissions
// for a scope when they run as root (the effective ids, given back at the end of the scope); they never skip.
// Root's supplementary groups stay, so give the group the same bits as others.
#include <QtGlobal>

#include <sys/types.h>
#include <unistd.h>

namespace kca::test {

class Unprivileged {
public:
    Unprivileged()
    {
        m_dropped = geteuid() == 0;
        m_ok = !m_dropped || (setegid(kNobody) == 0 && seteuid(kNobody) == 0);
    }
    ~Unprivileged()
    {
        if (m_dropped && (seteuid(0) != 0 || setegid(0) != 0))
            qFatal("cannot return to root");
    }
    Unprivileged(const Unprivileged &) = delete;
    Unprivileged &operator=(const Unprivileged &) = delete;

    // False when root's permissions could not be given up: the test must fail then.
    bool isUnprivileged() const { return m_ok && geteuid() != 0; }

private:
    static constexpr uid_t kNobody = 65534;
    bool m_dropped = false;
    bool m_ok = false;
};

} // namespace kca::test
