/*
 * Searches the listed ports for units and puts a found one to use. Start gathers the ports, builds
 * the search and its progress dialog, and has the unit's own port closed before the search begins.
 * Finished then takes the results, clears the search away and reports or offers what was found. A
 * non-null search_ marks a running search, and searched_ translates the search's port indexes back
 * to port numbers. The exchange life is told of the start, of the end, and last that the outcome
 * has been shown.
 */
#include "unit_search_panel.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QProgressDialog>
#include <QWidget>

#include "device/rate_search.h"
#include "device/unit.h"
#include "link/network_line.h"
#include "ui/messages/message_sink.h"
#include "ui/messages/outcome_messages.h"
#include "ui/panels/port_panel.h"
#include "ui/program/program_settings.h"
#include "ui/program/translation_contexts.h"
#include "ui/window/exchange_life.h"

namespace ui {

namespace {

// A line that never goes quiet must not hold the search: each reply wait ends after this many
// times its time-out, as on the command line.
constexpr int kReplyOverallFactor = 4;

QString Words(const char* source) {
    return QCoreApplication::translate(kSearchContext, source);
}

QString PortName(int number) {
    return QStringLiteral("COM%1").arg(number);
}

}  // namespace

UnitSearchPanel::UnitSearchPanel(QWidget& window, device::Unit& unit, PortPanel& ports,
                                 ExchangeLife& life, OutcomeMessages& messages, QObject* parent)
    : QObject(parent),
      window_(window),
      unit_(unit),
      ports_(ports),
      life_(life),
      messages_(messages) {
    find_.setText(Words(QT_TRANSLATE_NOOP("Search", "查找设备…")));
    find_.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    find_.setShortcutContext(Qt::WindowShortcut);
    network_.setText(Words(QT_TRANSLATE_NOOP("Search", "查找时包括网络端口")));
    // Read only in Start, so switching it during a search affects the next one.
    network_.setCheckable(true);
    window.addAction(&find_);
    window.addAction(&network_);
    connect(&find_, &QAction::triggered, this, &UnitSearchPanel::Start);
}

// Defined here because the header only declares RateSearch, and the unique_ptr needs the complete
// type to delete it.
UnitSearchPanel::~UnitSearchPanel() = default;

void UnitSearchPanel::Start() {
    // One search at a time, and none while an exchange is busy. The return comes before searched_
    // is cleared, which a running search still needs.
    if (search_ || life_.busy()) {
        return;
    }
    std::vector<device::SearchPort> ports;
    searched_.clear();
    for (const int number : ports_.listedPorts()) {
        const std::optional<seriallink::PortDevice> device = unit_.portTable().device(number);
        if (!device) {
            continue;
        }
        const std::optional<seriallink::NetworkPort> server =
            seriallink::ParseNetworkPort(device->devicePath);
        // A path that does not parse as a network port is a local one and is searched whatever the
        // option says.
        if (server && !network_.isChecked()) {
            continue;
        }
        // Added together with the entry in ports, so that an index means the same port in both.
        // With 3, 5 and 7 listed and 5 skipped, index 1 is COM7.
        searched_ << number;
        // The entry's table holds this one device only. The last member is true just for a raw TCP
        // server; for a local port the test ends before server is dereferenced.
        ports.push_back({seriallink::PortTable({*device}), number,
                         server && server->protocol == seriallink::NetworkPort::Protocol::RawTcp});
    }
    device::UnitOptions options;
    options.replyOverallFactor = kReplyOverallFactor;
    options.discardOnOpen = true;
    search_ = std::make_unique<device::RateSearch>(std::move(ports), options);

    // The maximum is kept at 1 or more, because Qt shows a range of 0 to 0 as a busy indicator
    // without an end.
    progress_ = new QProgressDialog(Words(QT_TRANSLATE_NOOP("Search", "正在查找设备…")),
                                    Words(QT_TRANSLATE_NOOP("Search", "停止")), 0,
                                    std::max(search_->mostTries(), 1), &window_);
    progress_->setWindowTitle(MessageWords(kProgramTitle));
    progress_->setMinimumDuration(0);
    // Reaching the maximum must neither hide nor reset the dialog; Finished closes it. Closing
    // also deletes it, and the QPointer then turns null, hence the tests of progress_ before its
    // use.
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    progress_->setAttribute(Qt::WA_DeleteOnClose);
    connect(progress_, &QProgressDialog::canceled, search_.get(), &device::RateSearch::stop);
    connect(search_.get(), &device::RateSearch::rateTried, this,
            [this](std::size_t port, int baud) {
                // The port given by the signal is an index into searched_, not a port number.
                if (progress_) {
                    progress_->setValue(search_->tried());
                    progress_->setLabelText(
                        Words(QT_TRANSLATE_NOOP("Search", "正在查找设备：%1，%2波特"))
                            .arg(PortName(searched_.value(static_cast<qsizetype>(port))))
                            .arg(baud));
                }
            });
    // Finished destroys the search that sends this signal. The queued connection lets the search
    // return from its emit first.
    connect(search_.get(), &device::RateSearch::finished, this, &UnitSearchPanel::Finished,
            Qt::QueuedConnection);
    // The callback dereferences search_, so it may be called only until Finished resets it.
    life_.searchStarted([this] { search_->stop(); });
    progress_->show();
    // The window's own port is given up first, so that the search can open it; the close is done
    // on the unit's thread, and the search starts once it is.
    unit_.closePort([this] {
        // The close completes later, and the search may be gone by then.
        if (search_) {
            search_->start();
        }
    });
}

void UnitSearchPanel::Finished() {
    // The results are copied and the stop flag is read before the reset destroys their source.
    const std::vector<device::SearchResult> results = search_->results();
    // Stopped by the user or by a close: nothing to say.
    const bool stopped = search_->stopped();
    // Reset before the dialog is closed: closing a QProgressDialog emits canceled, which is
    // connected to the search's stop and now finds no receiver.
    search_.reset();
    if (progress_) {
        progress_->close();
    }
    life_.searchEnded();
    QStringList choices;
    QList<std::pair<int, int>> found;
    for (std::size_t i = 0; i < results.size(); ++i) {
        // Only a result that also carries a rate counts. The two lists grow together, so a
        // position in choices is the same position in found.
        if (results[i].found && results[i].baud) {
            const int number = searched_.value(static_cast<qsizetype>(i));
            found.append({number, *results[i].baud});
            choices << Words(QT_TRANSLATE_NOOP("Search", "%1，%2波特"))
                           .arg(PortName(number))
                           .arg(*results[i].baud);
        }
    }
    // A stopped search without a find ends silently, but units found before the stop are still
    // used: stopping after COM3 answered selects COM3.
    if (found.isEmpty() && !stopped) {
        messages_.ShowNoUnitFound(static_cast<int>(searched_.size()));
    } else if (!found.isEmpty()) {
        qsizetype chosen = 0;
        if (found.size() > 1) {
            bool ok = false;
            const QString choice = QInputDialog::getItem(
                &window_, MessageWords(kProgramTitle),
                Words(QT_TRANSLATE_NOOP("Search", "找到多台设备，请选择要使用的一台：")), choices,
                0, false, &ok);
            // A cancelled choice gives -1 and leaves the port as it is. A single find skips the
            // dialog and keeps index 0.
            chosen = ok ? choices.indexOf(choice) : -1;
        }
        if (chosen >= 0) {
            ports_.UseFound(found[chosen].first, found[chosen].second);
            messages_.ShowUnitFound(PortName(found[chosen].first), found[chosen].second);
        }
    }
    // Reached on each path, after the choice and the messages, whereas searchEnded was called
    // before them.
    life_.searchShown();
}

}  // namespace ui
