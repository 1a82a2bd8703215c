#pragma once

#include <QTest>

#include "ui/form1.h"

namespace testsupport {

// Waits until the window's exchange, if one is running, has ended and its outcome has been shown.
inline void WaitForExchange(ui::Form1& form) {
    if (!QTest::qWaitFor([&form] { return !form.busy(); }, 30000)) {
        qFatal("the exchange did not end");
    }
}

}  // namespace testsupport
