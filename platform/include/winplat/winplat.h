#pragma once
// Everything the platform offers: include this where Windows code would
// include its system header.
#include "winplat/codepage.h"
#include "winplat/com.h"
#include "winplat/crt.h"
#include "winplat/environment.h"
#include "winplat/errors.h"
#include "winplat/guid.h"
#include "winplat/hresult.h"
#include "winplat/kernel.h"
#include "winplat/local_memory.h"
#include "winplat/messages.h"
#include "winplat/process.h"
#include "winplat/shellexec.h"
#include "winplat/sync.h"
#include "winplat/types.h"
#include "winplat/user.h"
#include "winplat/version.h"
