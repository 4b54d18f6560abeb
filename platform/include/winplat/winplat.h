#pragma once
// Everything the platform offers: include this where Windows code would
// include its system header.
#include "winplat/codepage.h"
#include "winplat/com.h"
#include "winplat/crt.h"
#include "winplat/errors.h"
#include "winplat/file.h"
#include "winplat/guid.h"
#include "winplat/hresult.h"
#include "winplat/kernel.h"
#include "winplat/shell_folders.h"
#include "winplat/stream.h"
#include "winplat/types.h"
