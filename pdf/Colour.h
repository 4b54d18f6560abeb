#pragma once
// Colour is a drawing value of the imaging library; this name stays for code that
// includes it from here.
#include "imaging/Colour.h"
