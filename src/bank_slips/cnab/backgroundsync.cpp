/*
 * Runs fdatasync on a worker thread that sleeps until wrote() or finish() sets a flag under the
 * shared mutex.
 */
#include "backgroundsync.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace bank_slips::cnab {

BackgroundSync::BackgroundSync(int fd)
    : m_fd(fd)
    , m_thread([this] { run(); })
{
}

BackgroundSync::~BackgroundSync()
{
    finish();
}

void BackgroundSync::wrote()
{
    {
        const std::lock_guard lock(m_mutex);
        m_unsynced = true;
    }
    m_changed.notify_one();
}

QString BackgroundSync::finish()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_one();
    if (m_thread.joinable())
        m_thread.join();
    return m_error == 0 ? QString() : QString::fromLocal8Bit(std::strerror(m_error));
}

void BackgroundSync::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_unsynced || m_stop; });
        // Tests for pending bytes rather than m_stop, so a stop that arrives with bytes still
        // unsynced gets one more sync first.
        if (!m_unsynced)
            return;
        // Cleared before the sync begins, so a wrote() that comes during it sets the flag again
        // and causes another pass.
        m_unsynced = false;
        lock.unlock();
        const int error = ::fdatasync(m_fd) == 0 ? 0 : errno;
        lock.lock();
        if (error != 0 && m_error == 0)
            m_error = error;
    }
}

} // namespace bank_slips::cnab
