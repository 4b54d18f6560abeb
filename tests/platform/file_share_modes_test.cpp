// Share modes: which second open, delete or rename an open file allows, in
// this process and from another one.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "file_test_helpers.h"
#include "winplat/testing.h"
#include "winplat/winplat.h"

using filetest::Exists;
using filetest::Open;
using filetest::ReadText;
using filetest::WriteText;

namespace {

// One-letter aliases keep each row of the table on one line.
constexpr DWORD R = FILE_SHARE_READ;
constexpr DWORD W = FILE_SHARE_WRITE;
constexpr DWORD D = FILE_SHARE_DELETE;

// One row: the first open's access and share mode, the second open's, and whether the second
// succeeds while the first is still held.
struct ShareCase {
    DWORD first_access;
    DWORD first_share;
    DWORD second_access;
    DWORD second_share;
    bool allowed;
};

// Both the in-process and the cross-process tests run these rows, so each row must hold wherever
// the first handle lives. For example, {GENERIC_READ, R, GENERIC_WRITE, R | W, false} fails
// because the second wants writing and the first shares only reading.
const ShareCase kShareCases[] = {
    // Readers that share reading.
    {GENERIC_READ, R, GENERIC_READ, R, true},
    {GENERIC_READ, R, GENERIC_READ, 0, false},  // the second would deny the first's reading
    // Writing needs the first to share writing, and the second to share
    // the first's reading.
    {GENERIC_READ, R, GENERIC_WRITE, R | W, false},
    {GENERIC_READ, R | W, GENERIC_WRITE, R | W, true},
    {GENERIC_READ, R | W, GENERIC_WRITE, W, false},
    {GENERIC_WRITE, 0, GENERIC_READ, R | W | D, false},
    {GENERIC_READ | GENERIC_WRITE, 0, GENERIC_READ, R | W | D, false},
    {GENERIC_WRITE, R, GENERIC_READ, R | W, true},
    // Appending is writing.
    {FILE_APPEND_DATA, R, GENERIC_READ, R, false},
    {FILE_APPEND_DATA, R, GENERIC_READ, R | W, true},
    // Delete access against FILE_SHARE_DELETE.
    {GENERIC_READ, R, DELETE, R | W | D, false},
    {GENERIC_READ, R | D, DELETE, R | W | D, true},
    {DELETE, R | W | D, GENERIC_READ, R | W, false},
    // Opens that ask only for attributes take no part.
    {FILE_READ_ATTRIBUTES, 0, GENERIC_WRITE, 0, true},
    {GENERIC_WRITE, 0, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, 0, true},
};

}  // namespace

TEST(FileShareModes, SecondOpenAgainstTheFirst)
{
    ASSERT_TRUE(WriteText(u"C:\\shared.txt", "data"));
    for (const ShareCase& c : kShareCases) {
        HANDLE first = Open(u"C:\\shared.txt", c.first_access, c.first_share, OPEN_EXISTING);
        ASSERT_NE(first, INVALID_HANDLE_VALUE);
        // Clearing the error first means a refusal's code can only come from the second Open.
        SetLastError(0);
        HANDLE second = Open(u"C:\\shared.txt", c.second_access, c.second_share, OPEN_EXISTING);
        EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.allowed)
            << std::hex << c.first_access << "/" << c.first_share << " then " << c.second_access << "/"
            << c.second_share;
        if (second != INVALID_HANDLE_VALUE) {
            CloseHandle(second);
        } else {
            // A refusal must be a sharing violation, not some other failure.
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        }
        // Closing the first handle before the next row keeps rows independent; the count of zero
        // afterwards checks that every handle from the loop was released.
        CloseHandle(first);
    }
    EXPECT_EQ(winplat::test::CountOpenFiles(), 0u);
}

TEST(FileShareModes, RefusedOpenChangesNothingAndClosingReleases)
{
    ASSERT_TRUE(WriteText(u"C:\\out.pdf", "first job"));
    HANDLE holder = Open(u"C:\\out.pdf", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    // A differently cased name reaches the same file, so the held reader still blocks it, and the
    // refused CREATE_ALWAYS must not truncate.
    EXPECT_EQ(Open(u"C:\\OUT.PDF", GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(ReadText(u"C:\\out.pdf"), "first job") << "a refused CREATE_ALWAYS truncates nothing";
    CloseHandle(holder);
    // With the holder closed, the same open succeeds and truncates, so the later read is empty.
    HANDLE writer = Open(u"C:\\out.pdf", GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS);
    EXPECT_NE(writer, INVALID_HANDLE_VALUE);
    CloseHandle(writer);
    EXPECT_EQ(ReadText(u"C:\\out.pdf"), "");
}

TEST(FileShareModes, HardLinksShareOneFile)
{
    ASSERT_TRUE(WriteText(u"C:\\one.txt", "x"));
    // The second name is made directly on the host, next to the first. Sharing is tracked per
    // file, not per name, so the writer on one.txt blocks an open through two.txt.
    ASSERT_EQ(link(filetest::Host(u"C:\\one.txt").c_str(), (winplat::DriveCRoot() + "/two.txt").c_str()), 0);
    HANDLE first = Open(u"C:\\one.txt", GENERIC_WRITE, 0, OPEN_EXISTING);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Open(u"C:\\two.txt", GENERIC_READ, R | W, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    CloseHandle(first);
}

TEST(FileShareModes, RetryWithBackOffUnderTheFakeClock)
{
    // A caller's back-off loop: the waits are recorded, none is slept.
    winplat::test::UseFakeClock(true);
    ASSERT_TRUE(WriteText(u"C:\\busy.txt", "x"));
    // The holder shares nothing, so every write attempt below is refused.
    HANDLE holder = Open(u"C:\\busy.txt", GENERIC_READ, 0, OPEN_EXISTING);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    // The wait doubles after each refusal, and a sleep follows every attempt, the last included,
    // so four attempts record 2, 4, 8 and 16.
    DWORD wait = 2;
    int attempts = 0;
    HANDLE file = INVALID_HANDLE_VALUE;
    while (attempts < 4) {
        ++attempts;
        file = Open(u"C:\\busy.txt", GENERIC_WRITE, 0, OPEN_EXISTING);
        // The loop stops on success or on any error other than a sharing violation; here neither
        // happens.
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION)
            break;
        Sleep(wait);
        wait *= 2;
    }
    EXPECT_EQ(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(attempts, 4);
    EXPECT_EQ(winplat::test::TakeRecordedSleeps(), (std::vector<DWORD>{2, 4, 8, 16}));
    CloseHandle(holder);
    winplat::test::UseFakeClock(false);
}

namespace {

// Another process that opens a file and holds it open until let go.
class HeldElsewhere
{
public:
    // Two pipes link the processes: ready_ carries the child's 'y' or 'n' for its open, and
    // release_ carries the parent's signal to close. The constructor blocks until the child
    // answers. If a pipe fails, it returns with no child and Opened() false.
    HeldElsewhere(const char16_t* path, DWORD access, DWORD share)
    {
        if (pipe(ready_) != 0 || pipe(release_) != 0)
            return;
        child_ = fork();
        // The child's handle lives only in its process; it blocks on release_ and then leaves with
        // _exit, which skips atexit handlers and static destructors inherited from the test
        // process.
        if (child_ == 0) {
            HANDLE held = Open(path, access, share, OPEN_EXISTING);
            char answer = held != INVALID_HANDLE_VALUE ? 'y' : 'n';
            (void)!write(ready_[1], &answer, 1);
            char go;
            (void)!read(release_[0], &go, 1);
            _exit(0);
        }
        char answer = 0;
        // If fork failed, child_ is -1 and the read is skipped; otherwise only a 'y' byte counts
        // as opened.
        opened_ = child_ > 0 && read(ready_[0], &answer, 1) == 1 && answer == 'y';
    }
    // The destructor releases the child at the end of each loop iteration, before the next row's
    // holder starts.
    ~HeldElsewhere() { LetGo(); }

    bool Opened() const { return opened_; }

    // Tells the holder to close and waits for it to end.
    void LetGo()
    {
        // The byte wakes the child's blocking read, and waitpid returns only once the child has
        // exited, so its hold is gone when LetGo returns. child_ and the descriptors are reset to
        // -1, so a second call does nothing.
        if (child_ > 0) {
            (void)!write(release_[1], "g", 1);
            int status = 0;
            waitpid(child_, &status, 0);
            child_ = -1;
        }
        for (int* fd : {&ready_[0], &ready_[1], &release_[0], &release_[1]}) {
            if (*fd >= 0)
                close(*fd);
            *fd = -1;
        }
    }

private:
    int ready_[2] = {-1, -1};
    int release_[2] = {-1, -1};
    pid_t child_ = -1;
    bool opened_ = false;
};

}  // namespace

// The same table with the first open held by another process, where only
// the locks between processes can tell.
TEST(FileShareModes, SecondOpenAgainstAFirstInAnotherProcess)
{
    ASSERT_TRUE(WriteText(u"C:\\across.txt", "data"));
    for (const ShareCase& c : kShareCases) {
        // A new holder is made for each row and destroyed at the end of the iteration.
        HeldElsewhere first(u"C:\\across.txt", c.first_access, c.first_share);
        ASSERT_TRUE(first.Opened());
        HANDLE second = Open(u"C:\\across.txt", c.second_access, c.second_share, OPEN_EXISTING);
        EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.allowed)
            << std::hex << c.first_access << "/" << c.first_share << " then " << c.second_access << "/"
            << c.second_share;
        if (second != INVALID_HANDLE_VALUE)
            CloseHandle(second);
    }
}

// Another process holds the file open without sharing until told to let go.
TEST(FileShareModes, HoldsBetweenProcesses)
{
    ASSERT_TRUE(WriteText(u"C:\\cross.txt", "held"));
    HeldElsewhere holder(u"C:\\cross.txt", GENERIC_READ | GENERIC_WRITE, 0);
    ASSERT_TRUE(holder.Opened());

    // Even an open that shares everything fails, because the holder shares nothing; delete and
    // rename are refused the same way.
    EXPECT_EQ(Open(u"C:\\cross.txt", GENERIC_READ, R | W | D, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(DeleteFileW(u"C:\\cross.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(MoveFileExW(u"C:\\cross.txt", u"C:\\moved.txt", 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // An attributes-only open is not blocked by the hold, as in the table's last rows.
    HANDLE attributes_only = Open(u"C:\\cross.txt", FILE_READ_ATTRIBUTES, 0, OPEN_EXISTING);
    EXPECT_NE(attributes_only, INVALID_HANDLE_VALUE);
    CloseHandle(attributes_only);

    // LetGo waits for the child to exit, so the open after it does not race the release.
    holder.LetGo();
    HANDLE after = Open(u"C:\\cross.txt", GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING);
    EXPECT_NE(after, INVALID_HANDLE_VALUE) << "the holder's exit releases the file";
    CloseHandle(after);
    EXPECT_TRUE(DeleteFileW(u"C:\\cross.txt"));
    EXPECT_FALSE(Exists(u"C:\\cross.txt"));
}
