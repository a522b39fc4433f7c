// Precompiled for the test programs: GoogleTest and what the library header holds.
#include "library.h"

#include <gtest/gtest.h>
