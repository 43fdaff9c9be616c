#pragma once

#include <QTest>

namespace nimbrel::test {

// How long a test waits for a state before it gives up. A wait ends as soon as its state
// holds, so the bound costs nothing when it does: it only has to outlast a loaded machine,
// where a page's first frame or a peer's answer can take many times its usual time.
inline constexpr int kStateWaitMs = 20000;

} // namespace nimbrel::test

// Qt Test's own bound for these is 5 s, which a loaded machine can outlast.
#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#undef QTRY_COMPARE_EQ
#undef QTRY_COMPARE_NE
#undef QTRY_COMPARE_LT
#undef QTRY_COMPARE_LE
#undef QTRY_COMPARE_GT
#undef QTRY_COMPARE_GE
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, ::nimbrel::test::kStateWaitMs)
#define QTRY_VERIFY2(expr, message) QTRY_VERIFY2_WITH_TIMEOUT(expr, message, ::nimbrel::test::kStateWaitMs)
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, ::nimbrel::test::kStateWaitMs)
#define QTRY_COMPARE_EQ(left, right) QTRY_COMPARE_EQ_WITH_TIMEOUT(left, right, ::nimbrel::test::kStateWaitMs)
#define QTRY_COMPARE_NE(left, right) QTRY_COMPARE_NE_WITH_TIMEOUT(left, right, ::nimbrel::test::kStateWaitMs)
#define QTRY_COMPARE_LT(left, right) QTRY_COMPARE_LT_WITH_TIMEOUT(left, right, ::nimbrel::test::kStateWaitMs)
#define QTRY_COMPARE_LE(left, right) QTRY_COMPARE_LE_WITH_TIMEOUT(left, right, ::nimbrel::test::kStateWaitMs)
#define QTRY_COMPARE_GT(left, right) QTRY_COMPARE_GT_WITH_TIMEOUT(left, right, ::nimbrel::test::kStateWaitMs)
#define QTRY_COMPARE_GE(left, right) QTRY_COMPARE_GE_WITH_TIMEOUT(left, right, ::nimbrel::test::kStateWaitMs)
