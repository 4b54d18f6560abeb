// The sharing-violation back-off: its waits for each budget, read from the
// fake clock, and the retrying file operations against a second handle
// that holds the file. Only sharing violations are retried (and, for
// folders, everything but a missing folder).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_support.h"
#include "foundation/LBackoff.h"
#include "foundation/LFile.h"
#include "foundation/LFileReader.h"
#include "winplat/testing.h"
#include "winplat/winplat.h"

namespace {

using filetest::Exists;
using filetest::Holder;
using filetest::ReadBytes;
using filetest::WriteBytes;
using winplat::test::TakeRecordedSleeps;

// The sleep lengths, in milliseconds, that the fake clock records in place of real waits.
typedef std::vector<DWORD> Waits;

class Backoff : public testing::Test
{
protected:
    // With the fake clock, waits are recorded instead of slept. The first take throws away
    // anything left over from an earlier test.
    void SetUp() override
    {
        winplat::test::UseFakeClock(true);
        TakeRecordedSleeps();
    }
    void TearDown() override { winplat::test::UseFakeClock(false); }
};

// The waits of a budget when every attempt fails.
Waits WaitsOf(DWORD budget)
{
    LBackoff backoff(budget);
    int attempts = 1;
    // Counts attempts until the back-off says to stop. The cap of 100 ends the loop even if it
    // never does.
    while (backoff.WaitForRetry() && attempts < 100)
        ++attempts;
    return TakeRecordedSleeps();
}

TEST_F(Backoff, WaitsDoubleWhileTheBudgetLasts)
{
    struct Case {
        DWORD budget;
        Waits waits;
    };
    // Each wait doubles the one before, and the waits stop before their total would pass the
    // budget. For 2500 the first wait is 2500 / 128 = 19.5, rounded up to 20, and 20 + 40 + … +
    // 640 = 1260. The next wait, 1280, would bring the total to 2540.
    const Case cases[] = {
        {0, {}},
        {1, {}},
        {4, {1, 2}},
        {50, {1, 2, 4, 8, 16}},
        {200, {2, 4, 8, 16, 32, 64}},
        {256, {2, 4, 8, 16, 32, 64, 128}},
        {500, {4, 8, 16, 32, 64, 128}},
        {1000, {8, 16, 32, 64, 128, 256}},
        {2500, {20, 40, 80, 160, 320, 640}},
        {3000, {24, 48, 96, 192, 384, 768}},
        {5000, {40, 80, 160, 320, 640, 1280}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.budget);
        EXPECT_EQ(WaitsOf(c.budget), c.waits);
    }
}

// ceil(t / 128) once overflowed 32 bits to a first wait of 0, which never
// grew, and the loop never ended.
TEST_F(Backoff, BudgetsNearTwoToTheThirtyTwoEnd)
{
    // For 0xFFFFFFFF the first wait is 2^25. The seven waits from 2^25 to 2^31 total 2^32 − 2^25,
    // and the next wait, 2^32, does not fit in a DWORD.
    const Waits largest = {1u << 25, 1u << 26, 1u << 27, 1u << 28, 1u << 29, 1u << 30, 1u << 31};
    EXPECT_EQ(WaitsOf(0xFFFFFFFFu), largest);
    for (DWORD budget : {0xFFFFFF81u, 0xFFFFFFFEu, 0x80000000u, 0xC0000000u}) {
        SCOPED_TRACE(budget);
        Waits waits = WaitsOf(budget);
        ASSERT_FALSE(waits.empty());
        // The total is kept in 64 bits, so adding large DWORD waits cannot wrap before it is
        // compared with the budget.
        uint64_t asleep = 0;
        for (DWORD wait : waits)
            asleep += wait;
        EXPECT_LE(asleep, budget);
        // The expected first wait is computed in 64 bits. For 0xFFFFFF81, adding 127 gives
        // 0x100000000, which would wrap to 0 in 32 bits.
        EXPECT_EQ(waits.front(), static_cast<DWORD>((static_cast<uint64_t>(budget) + 127) / 128));
    }
}

struct HeldOperation {
    const char* what;
    DWORD budget;
    // run attempts the operation on kHeld with the given budget and returns whether it succeeded.
    bool (*run)(DWORD budget);
};

const std::u16string kHeld = u"C:\\held.pdf";

bool OpenForWriting(DWORD budget)
{
    LFile file(kHeld.c_str(), budget);
    return file.IsOpen();
}
bool OpenForReading(DWORD budget)
{
    LFileReader file(kHeld.c_str(), budget);
    return file.IsOpen();
}
bool Append(DWORD budget)
{
    LFile file;
    return file.OpenForAppend(kHeld.c_str(), budget);
}
bool Delete(DWORD budget) { return LFile::DeleteWithRetry(kHeld.c_str(), budget); }
bool Rename(DWORD budget) { return LFile::RenameFile(kHeld.c_str(), u"C:\\renamed.pdf", budget); }
bool Move(DWORD budget) { return LFile::MoveFile(kHeld.c_str(), u"C:\\moved.pdf", budget); }
bool Copy(DWORD budget) { return LFile::CopyWithRetry(kHeld.c_str(), u"C:\\copy.pdf", budget); }

// Each operation has its own budget, so each one must produce a different list of waits.
const HeldOperation kHeldOperations[] = {
    {"create", 5000, OpenForWriting}, {"read", 2500, OpenForReading}, {"append", 500, Append},
    {"delete", 1000, Delete},         {"rename", 200, Rename},        {"move", 3000, Move},
    {"copy", 1000, Copy},
};

TEST_F(Backoff, HeldFilesAreRetriedUntilTheBudgetIsSpent)
{
    for (const HeldOperation& op : kHeldOperations) {
        SCOPED_TRACE(op.what);
        // The expected waits are taken before the file is held, and WaitsOf consumes its own
        // record, so the list that follows holds only the operation's sleeps.
        const Waits expected = WaitsOf(op.budget);
        ASSERT_TRUE(WriteBytes(kHeld, "held"));
        {
            // Share mode 0 refuses every other handle, so each attempt by the operation hits a
            // sharing violation.
            Holder holder(kHeld, GENERIC_READ | GENERIC_WRITE, 0);
            EXPECT_FALSE(op.run(op.budget));
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
            EXPECT_EQ(TakeRecordedSleeps(), expected);
        }
        EXPECT_EQ(ReadBytes(kHeld), "held");  // nothing changed on disk
        // Once the other handle is gone, the first attempt succeeds.
        EXPECT_TRUE(op.run(op.budget));
        EXPECT_EQ(TakeRecordedSleeps(), Waits());
        // The file is removed so the next operation starts without it. A count of zero open files
        // shows that neither the operation nor the holder left a handle behind.
        DeleteFileW(kHeld.c_str());
        EXPECT_EQ(winplat::test::CountOpenFiles(), 0u);
    }
}

TEST_F(Backoff, OtherErrorsFailAtOnce)
{
    for (const HeldOperation& op : kHeldOperations) {
        SCOPED_TRACE(op.what);
        ASSERT_FALSE(Exists(kHeld));
        // Creating and appending do not fail on a missing file, so these two are checked against a
        // missing folder instead. Both are checked through the LFile constructor.
        if (op.run == OpenForWriting || op.run == Append) {
            // Creating needs a folder that exists.
            LFile file(u"C:\\missing\\x.pdf", op.budget);
            EXPECT_FALSE(file.IsOpen());
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
        } else {
            EXPECT_FALSE(op.run(op.budget));
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
        }
        // Errors other than a sharing violation fail without any wait.
        EXPECT_EQ(TakeRecordedSleeps(), Waits());
    }
}

TEST_F(Backoff, DeletingAHeldFile)
{
    // Held without FILE_SHARE_DELETE: seven attempts, the file stays.
    ASSERT_TRUE(WriteBytes(kHeld, "data"));
    {
        Holder holder(kHeld, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
        EXPECT_FALSE(LFile::DeleteWithRetry(kHeld.c_str(), 1000));
        // The budget of 1000 gives the same waits as in the table: 8 through 256, totalling 504.
        EXPECT_EQ(TakeRecordedSleeps(), Waits({8, 16, 32, 64, 128, 256}));
        EXPECT_TRUE(Exists(kHeld));
    }
    // Held with it: the name goes at the first attempt, and the holder still
    // reads the data.
    Holder holder(kHeld, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    EXPECT_TRUE(LFile::DeleteWithRetry(kHeld.c_str(), 1000));
    EXPECT_EQ(TakeRecordedSleeps(), Waits());
    EXPECT_FALSE(LFile::Exists(kHeld.c_str()));
    char bytes[8] = {};
    DWORD read = 0;
    // The holder's handle still reads the bytes through the name that was removed.
    EXPECT_TRUE(ReadFile(holder.Get(), bytes, sizeof bytes, &read, nullptr));
    EXPECT_EQ(std::string(bytes, read), "data");
}

TEST_F(Backoff, FoldersAreWaitedForUntilEmpty)
{
    ASSERT_TRUE(CreateDirectoryW(u"C:\\busy", nullptr));
    ASSERT_TRUE(WriteBytes(u"C:\\busy\\left.txt", ""));
    // A folder that is not empty is retried with the waits for a budget of 200. A missing folder,
    // on the next call, fails with no wait.
    EXPECT_FALSE(LFile::RemoveFolderWithRetry(u"C:\\busy", 200));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
    EXPECT_EQ(TakeRecordedSleeps(), Waits({2, 4, 8, 16, 32, 64}));
    EXPECT_FALSE(LFile::RemoveFolderWithRetry(u"C:\\missing", 200));
    EXPECT_EQ(TakeRecordedSleeps(), Waits());
    ASSERT_TRUE(DeleteFileW(u"C:\\busy\\left.txt"));
    EXPECT_TRUE(LFile::RemoveFolderWithRetry(u"C:\\busy", 200));
    EXPECT_FALSE(LFile::IsFolder(u"C:\\busy"));
    EXPECT_EQ(TakeRecordedSleeps(), Waits());
}

TEST_F(Backoff, RenameAndMoveReplaceAsTheySay)
{
    ASSERT_TRUE(WriteBytes(u"C:\\from.txt", "new"));
    ASSERT_TRUE(WriteBytes(u"C:\\to.txt", "old"));
    // RenameFile fails without retrying when the target exists, but MoveFile replaces the target.
    EXPECT_FALSE(LFile::RenameFile(u"C:\\from.txt", u"C:\\to.txt", 1000));
    EXPECT_EQ(TakeRecordedSleeps(), Waits());
    EXPECT_TRUE(LFile::MoveFile(u"C:\\from.txt", u"C:\\to.txt", 1000));
    EXPECT_EQ(ReadBytes(u"C:\\to.txt"), "new");
    EXPECT_FALSE(Exists(u"C:\\from.txt"));
    EXPECT_TRUE(LFile::CopyWithRetry(u"C:\\to.txt", u"C:\\copy.txt", 1000));
    // The copy keeps the source's bytes, and renaming it to a free name succeeds at the first
    // attempt.
    EXPECT_TRUE(LFile::RenameFile(u"C:\\copy.txt", u"C:\\renamed.txt", 1000));
    EXPECT_EQ(ReadBytes(u"C:\\renamed.txt"), "new");
}

}  // namespace
