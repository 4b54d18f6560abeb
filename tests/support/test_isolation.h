#pragma once
// Keeps the tests of one program apart, as if each ran in a process of its
// own: before every test a fresh platform root (registry, drive C:),
// temporary folder and Documents folder, and the platform's test settings
// (fake clock, dialog script and record, failures, ...) put back; after it,
// the environment restored, the settings put back again and the test's
// folders removed with whatever it left in them. A test added later needs
// nothing of its own for this.
#include <string>

namespace vtest {

// Registers the listener with GoogleTest; call once, after
// InitGoogleTest, with the environment every test is to start from set.
// Each test's folders are made inside `base` (a folder that outlives the
// run).
void InstallTestIsolation(const std::string& base);

}  // namespace vtest
