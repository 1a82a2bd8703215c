// The window's start-up reading of "btl.dat", "Com.TXT" and "end.txt" of any content.
#include <QComboBox>
#include <cstddef>
#include <cstdint>

#include "fuzz_window.h"
#include "storage/quoted_line.h"
#include "ui/panels/port_panel.h"
#include "ui_Form1.h"

// Each stored file is written before the call that reads it, so the window meets the fuzzer's
// bytes, and the list selections are checked after each reading.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Window& window = fuzzing::TheWindow();
    const QByteArray content = fuzzing::AsBytes(data, size);

    window.writeFile(QStringLiteral("btl.dat"), content);
    window.form->portPanel().RestoreBaudRate();
    window.checkListSelections();

    // Any content must give a port number of zero or more; a negative one aborts, which the fuzzer
    // reports.
    if (ui::PortNumberOfName(storage::FirstField(content)) < 0) {
        std::abort();
    }

    window.writeFile(QStringLiteral("end.txt"), content);
    window.form->LoadStoredText();
    window.checkListSelections();
    return 0;
}
