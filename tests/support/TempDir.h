#pragma once

// Everything the tests' folders, descriptors and small disks offer, for
// tests that include it whole; new tests include only what they use.

#include "support/Descriptors.h"
#include "support/SmallTmpfs.h"
#include "support/TempFiles.h"
