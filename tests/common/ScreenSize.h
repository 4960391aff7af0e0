#pragma once
// Tests of how a window meets a screen of a given size. The offscreen
// platform takes its screens once, at the start of the program: such a test
// runs again in a child test program whose only screen has that size, and
// makes its checks there.
//
//     TEST_F(Fixture, Case) {
//         if (!OnScreenOf({1024, 768})) return;
//         ... the checks, on a 1024x768 screen ...
//     }
#include <QSize>

namespace testsupport {
// In the child started for size: true (the checks follow). Otherwise runs
// the current test in such a child and reports its failures here, and
// returns false. A child for another size returns false at once.
bool OnScreenOf(QSize size);
}   // namespace testsupport
