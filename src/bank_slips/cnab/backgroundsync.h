#pragma once

#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace bank_slips::cnab {

// Syncs a file's data to disk on a thread of its own while the file is still
// being written: each time more bytes are in the file, the thread syncs what
// is there, so the disk works while the writer makes the next bytes and the
// writer's own final sync waits only for the last of them. That final sync is
// still what makes the file durable; this only starts the work early.
//
// A sync that fails here may be the only one to see the failure (the system
// reports a failed write-back once), so it is kept and given by finish().
class BackgroundSync
{
public:
    // fd stays open, and is the owner's, until finish() or destruction.
    explicit BackgroundSync(int fd);
    // Stops as finish() does, dropping any error.
    ~BackgroundSync();
    BackgroundSync(const BackgroundSync &) = delete;
    BackgroundSync &operator=(const BackgroundSync &) = delete;

    // More bytes were written to the file: sync them (soon, not now).
    void wrote();
    // Waits until the bytes written before the call are synced and stops
    // the thread; the first failure of a sync as the system words it, or an
    // empty text when none failed.
    QString finish();

private:
    void run();

    const int m_fd;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_unsynced = false; // bytes written since the last sync began
    bool m_stop = false;
    int m_error = 0;         // errno of the first failed sync
    std::thread m_thread;
};

} // namespace bank_slips::cnab
