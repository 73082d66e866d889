/*
 * Walks two call records in step and stops at the first difference, reporting its position and
 * both calls. Arguments and answers are compared directly, whereas object numbers go through a
 * table filled during the walk, since two runs may number their objects differently.
 */
#include "tests/dinput/same_calls.h"

#include <cstring>
#include <map>

namespace dinput_test {

namespace {

// Leaves out the object and created numbers, which the caller matches through its table.
bool SameArguments(const simdi::Call& a, const simdi::Call& b) {
    return a.frame == b.frame && a.method == b.method && a.result == b.result &&
           a.flags == b.flags && a.version == b.version && a.deviceClass == b.deviceClass &&
           a.iterations == b.iterations && a.dataSize == b.dataSize &&
           a.recordSize == b.recordSize && a.propertyData == b.propertyData &&
           a.stateWritten == b.stateWritten && a.property == b.property &&
           std::memcmp(&a.propertyHeader, &b.propertyHeader, sizeof a.propertyHeader) == 0 &&
           (a.window == nullptr) == (b.window == nullptr) && a.instance == b.instance &&
           (a.context == 0) == (b.context == 0) && a.outerGiven == b.outerGiven &&
           IsEqualGUID(a.guid, b.guid) && std::memcmp(&a.effect, &b.effect, sizeof a.effect) == 0;
}

} // namespace

::testing::AssertionResult SameCalls(const std::vector<simdi::Call>& expected,
                                     const std::vector<simdi::Call>& actual) {
    std::map<simdi::ObjectId, simdi::ObjectId> numberOf = {{0, 0}};
    const auto corresponds = [&](simdi::ObjectId a, simdi::ObjectId b) {
        // emplace keeps an existing entry. If 3 first meets 5, the pair is stored; a later 3 with
        // 6 finds 5 and fails. The seeded pair makes an expected 0 match only 0.
        return numberOf.emplace(a, b).first->second == b;
    };
    for (std::size_t i = 0; i < expected.size() && i < actual.size(); ++i) {
        const simdi::Call& e = expected[i];
        const simdi::Call& a = actual[i];
        if (!SameArguments(e, a) || !corresponds(e.object, a.object) ||
            !corresponds(e.created, a.created)) {
            return ::testing::AssertionFailure()
                   << "call " << i << ": expected " << simdi::Describe(e) << ", got "
                   << simdi::Describe(a);
        }
    }
    // Checked last, so that a differing call is reported in preference to a mere difference in
    // length.
    if (expected.size() != actual.size()) {
        return ::testing::AssertionFailure()
               << expected.size() << " calls expected, " << actual.size() << " recorded";
    }
    return ::testing::AssertionSuccess();
}

} // namespace dinput_test
