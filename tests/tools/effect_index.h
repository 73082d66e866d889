// The thirteen effects by the index the replay tool gives them (trace.csv's
// columns, the report's lanes), written out so that tests of the tool name an
// effect without reading the roster they check.
#pragma once

namespace tools_test {

enum EffectIndex {
    kTaxi,
    kTouchdown,
    kGearMove,
    kXDamper,
    kYDamper,
    kXInertia,
    kYInertia,
    kXSpring,
    kYSpring,
    kGearLock,
    kRollPush,
    kPitchPush,
    kBuffet
};

} // namespace tools_test
