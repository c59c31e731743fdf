// The sync that runs while a remittance is still being written: it ends only
// once what was written is synced, and a failed sync, which the system
// reports only to the one who synced, reaches the writer.

#include "backgroundsync.h"

#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <unistd.h>

using namespace bank_slips::cnab;

TEST(BackgroundSync, syncs_what_was_written_and_keeps_the_first_failure_for_the_writer)
{
    {
        QTemporaryFile file;
        ASSERT_TRUE(file.open());
        BackgroundSync sync(int(file.handle()));
        for (int block = 0; block < 20; ++block) {
            ASSERT_EQ(::write(file.handle(), QByteArray(64 * 1024, 'x').constData(), 64 * 1024), 64 * 1024);
            sync.wrote();
        }
        EXPECT_EQ(sync.finish(), QString());
        EXPECT_EQ(sync.finish(), QString()) << "a second finish is harmless";
    }

    // A pipe cannot be synced: the failure every sync of it meets.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const QString cannotSync = QString::fromLocal8Bit(std::strerror(EINVAL));
    {
        BackgroundSync sync(ends[1]);
        EXPECT_EQ(sync.finish(), QString()) << "nothing written, nothing synced";
    }
    {
        BackgroundSync sync(ends[1]);
        sync.wrote();
        EXPECT_EQ(sync.finish(), cannotSync);
    }
    {
        BackgroundSync sync(ends[1]);
        for (int block = 0; block < 5; ++block)
            sync.wrote();
        EXPECT_EQ(sync.finish(), cannotSync);
    }
    {
        // Dropped without finish(): the thread still stops.
        BackgroundSync sync(ends[1]);
        sync.wrote();
    }
    ::close(ends[0]);
    ::close(ends[1]);
}
