// Settings handed between processes: values written here are read by the
// winreg tool and the reverse, and several processes writing their own and
// one shared value at once lose nothing and never leave a value torn.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "foundation/LSharedSettings.h"
#include "foundation/LUserSettings.h"
#include "registry_support.h"
#include "tests/support/child_process.h"

namespace {

const char kUserArg[] = "'HKCU\\Software\\Wendrak Software\\ZizudeDEZ\\Settings'";
const char kMachineArg[] = "'HKLM\\Software\\Wendrak Software\\ZizudeDEZ\\Settings'";
constexpr int kWriters = 4;
constexpr int kRounds = 30;
constexpr size_t kSharedLength = 200;

std::string Winreg(const std::string& arguments, int* status)
{
    return vtest::RunCommand(std::string(VELLUM_BINARY_DIR) + "/bin/winreg " + arguments + " </dev/null 2>&1",
                             status);
}

std::u16string Ascii16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// What writer id stores in round k: its name and round, then one letter of
// its own up to the full length, so that a reader tells a whole value from
// a torn one.
std::u16string SharedText(int id, int round)
{
    std::u16string text = Ascii16("writer " + std::to_string(id) + " round " + std::to_string(round) + " ");
    text.resize(kSharedLength, static_cast<WCHAR>(u'a' + (id * 7 + round) % 26));
    return text;
}

std::u16string OwnName(int id, int round) { return Ascii16("Own" + std::to_string(id) + "-" + std::to_string(round)); }

std::u16string CountName(int id) { return Ascii16("Count" + std::to_string(id)); }

// Whether text is one writer's whole shared value; its round in *round.
bool IsWholeSharedText(const std::u16string& text, int* round)
{
    int id = -1;
    if (sscanf(std::string(text.begin(), text.end()).c_str(), "writer %d round %d ", &id, round) != 2)
        return false;
    return text == SharedText(id, *round);
}

class SettingsProcesses : public regtest::RegistryTest
{
};

TEST_F(SettingsProcesses, ValuesWrittenHereAreReadByAnotherProcess)
{
    LUserSettings::WriteString(u"Settings", u"ActualFileName", u"C:\\Users\\ann\\Doc (1).pdf");
    LUserSettings::WriteInt(u"Settings", u"flags", -5);
    LSharedSettings::WriteBool(u"Settings", u"LayoutLock", true);
    const struct {
        std::string arguments;
        std::string line;
    } queries[] = {
        {std::string("query ") + kUserArg + " /v ActualFileName",
         "    ActualFileName    REG_SZ    C:\\Users\\ann\\Doc (1).pdf\n"},
        {std::string("query ") + kUserArg + " /v flags", "    flags    REG_SZ    -5\n"},
        {std::string("query ") + kMachineArg + " /v LayoutLock", "    LayoutLock    REG_SZ    1\n"},
    };
    for (const auto& q : queries) {
        SCOPED_TRACE(q.arguments);
        int status = -1;
        std::string out = Winreg(q.arguments, &status);
        EXPECT_EQ(status, 0) << out;
        EXPECT_NE(out.find(q.line), std::string::npos) << out;
    }
}

TEST_F(SettingsProcesses, ValuesWrittenByAnotherProcessAreReadHere)
{
    const std::string adds[] = {
        std::string("add ") + kUserArg + " /v FileName /d 'C:\\out\\report.tif' /f",
        std::string("add ") + kUserArg + " /v Tcf /d 1 /f",
        std::string("add ") + kUserArg + " /v Landscape /d 0 /f",
        std::string("add ") + kMachineArg + " /v InstallerPath /d 'C:\\Program Files\\ZizudeDEZ' /f",
    };
    for (const std::string& add : adds) {
        int status = -1;
        std::string out = Winreg(add, &status);
        ASSERT_EQ(status, 0) << add << "\n" << out;
    }
    WCHAR buffer[260];
    EXPECT_EQ(std::u16string(LUserSettings::ReadString(u"Settings", u"FileName", u"", buffer)),
              u"C:\\out\\report.tif");
    EXPECT_EQ(LUserSettings::ReadInt(u"Settings", u"Tcf", 0), 1);
    EXPECT_FALSE(LUserSettings::ReadBool(u"Settings", u"Landscape", true));
    EXPECT_EQ(std::u16string(LSharedSettings::ReadString(u"Settings", u"InstallerPath", u"", buffer)),
              u"C:\\Program Files\\ZizudeDEZ");

    // A value changed by the other process is seen at once: nothing is cached.
    int status = -1;
    Winreg(std::string("add ") + kUserArg + " /v Tcf /d 0 /f", &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(LUserSettings::ReadInt(u"Settings", u"Tcf", 1), 0);
    Winreg(std::string("delete ") + kUserArg + " /v Tcf /f", &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(LUserSettings::ReadInt(u"Settings", u"Tcf", 42), 42);
}

// The child's side of the test below; run only through StartChildTest.
TEST(SettingsWriter, DISABLED_Run)
{
    std::string mode;
    int id = 0;
    ASSERT_TRUE(vtest::ShareParentRoot(&mode, &id));
    for (int round = 0; round < kRounds; ++round) {
        LUserSettings::WriteString(u"Settings", OwnName(id, round).c_str(), SharedText(id, round).c_str());
        LUserSettings::WriteString(u"Settings", u"Shared", SharedText(id, round).c_str());
        LUserSettings::WriteInt(u"Settings", CountName(id).c_str(), round);
    }
}

TEST_F(SettingsProcesses, SeveralWritersAtOnceLoseNothingAndTearNothing)
{
    pid_t writers[kWriters];
    for (int id = 0; id < kWriters; ++id) {
        writers[id] = vtest::StartChildTest("SettingsWriter.DISABLED_Run", "write", id);
        ASSERT_GT(writers[id], 0);
    }
    // Read the shared value while they write: each read is one writer's whole text.
    int running = kWriters;
    int wholeReads = 0;
    int exitStatus[kWriters];
    bool ended[kWriters] = {};
    while (running > 0) {
        WCHAR buffer[260];
        LUserSettings::GetString(u"Settings", u"Shared", u"", buffer);
        int round = 0;
        if (buffer[0]) {
            ASSERT_TRUE(IsWholeSharedText(buffer, &round)) << "a torn value";
            ++wholeReads;
        }
        for (int id = 0; id < kWriters; ++id) {
            int status = 0;
            if (!ended[id] && waitpid(writers[id], &status, WNOHANG) == writers[id]) {
                ended[id] = true;
                exitStatus[id] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                --running;
            }
        }
    }
    for (int id = 0; id < kWriters; ++id)
        EXPECT_EQ(exitStatus[id], 0) << "writer " << id;
    EXPECT_GT(wholeReads, 0);

    for (int id = 0; id < kWriters; ++id) {
        SCOPED_TRACE(id);
        for (int round = 0; round < kRounds; ++round) {
            WCHAR buffer[260];
            LUserSettings::GetString(u"Settings", OwnName(id, round).c_str(), u"<lost>", buffer);
            ASSERT_EQ(std::u16string(buffer), SharedText(id, round));
        }
        EXPECT_EQ(LUserSettings::ReadInt(u"Settings", CountName(id).c_str(), -1), kRounds - 1);
    }
    // Every writer's last write is its last round, so the value left is one.
    WCHAR shared[260];
    LUserSettings::GetString(u"Settings", u"Shared", u"", shared);
    int round = -1;
    EXPECT_TRUE(IsWholeSharedText(shared, &round));
    EXPECT_EQ(round, kRounds - 1);
}

}  // namespace
