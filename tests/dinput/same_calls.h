// Compares two records of the simulated DirectInput: the same calls, in the
// same order, with the same arguments and answers, their object numbers
// corresponding one to one. Each run opens its own window and the caller's
// own addresses (enumeration contexts) differ, so only their presence counts.
#pragma once

#include "sim/dinput/simdi.h"

#include <gtest/gtest.h>

#include <vector>

namespace dinput_test {

::testing::AssertionResult SameCalls(const std::vector<simdi::Call>& expected,
                                     const std::vector<simdi::Call>& actual);

} // namespace dinput_test
