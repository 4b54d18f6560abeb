#pragma once
// Whether the current user is an administrator.

// The user's account has administrator privilege (NetUserGetInfo level 1
// reports USER_PRIV_ADMIN for the name GetUserNameW gives); false when
// either call fails.
bool LIsUserAdministrator();

// shell32's IsUserAnAdmin (ordinal 680, looked up at run time) answers TRUE.
bool LIsUserAnAdmin();

// Always true: stands in for an administrator test where none is wanted.
bool LAdminTestStub();
