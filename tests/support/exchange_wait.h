#pragma once

#include <QSignalSpy>
#include <QTest>

#include "ui/window/form1.h"

namespace testsupport {

// Waits until the window's exchange, if one is running, has ended and its outcome has been shown.
inline void WaitForExchange(ui::Form1& form) {
    if (!QTest::qWaitFor([&form] { return !form.busy(); }, 30000)) {
        qFatal("the exchange did not end");
    }
}

// Loads the window and waits for the port scan that ends loading; false when no port was found.
inline bool LoadWindow(ui::Form1& form) {
    QSignalSpy loaded(&form, &ui::Form1::loaded);
    form.Load();
    if (loaded.isEmpty() && !loaded.wait(10000)) {
        qFatal("loading did not end");
    }
    return loaded.first().first().toBool();
}

}  // namespace testsupport
