#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class QComboBox;

namespace Ui {
class Form1;
}

namespace device {
class Unit;
}

namespace seriallink {
class PortMonitor;
class PortTracker;
struct PortDevice;
struct PortsFileProblem;
}  // namespace seriallink

namespace ui {

class OutcomeMessages;
class WindowFiles;

inline const QString kNoPortText = QStringLiteral(QT_TRANSLATE_NOOP("Message", "无串口"));
inline const QString kStoredPortMissingText = QStringLiteral(
    QT_TRANSLATE_NOOP("Message", "找不到串口，如果之前使用USB转串口设备，请插入后重新运行程序"));

// The port number of a name such as "COM12": the digits from its fourth character on; 0 when there
// are none.
int PortNumberOfName(const QString& name);

// The port and the baud rate: the two lists, what a choice in them does, the port scan at
// start-up and the two files that remember the choices. A choice is handed to the unit for its
// next exchange; it never opens the port.
class PortPanel : public QObject {
    Q_OBJECT
  public:
    PortPanel(Ui::Form1& ui, device::Unit& unit, const WindowFiles& files,
              OutcomeMessages& messages, QObject* parent = nullptr);

    // From the start-up tick on, every port choice is remembered in "Com.TXT".
    void RememberChoices();
    // Start-up: the baud rate stored in "btl.dat" (9600, and the file made, when there is none).
    void RestoreBaudRate();
    // Start-up: selects the design list's first port, as the form comes.
    void SelectDesignPort();
    // Start-up: scans the ports and takes the one stored in "Com.TXT"; `portsRestored` follows.
    void RestorePortChoice();
    // From now on the list follows the adapters the monitor reports: a new one appears under its
    // number, one that went away disappears. The port in use stays the port in use; if it went
    // away, the list shows its name with no entry chosen and the next exchange says it is missing.
    void FollowAdapters(seriallink::PortMonitor& monitor);
    // The lines of "ports.txt" that name no port are skipped; the port list's tooltip lists them.
    void ShowSkippedLines(const QList<seriallink::PortsFileProblem>& skipped);
    // Makes the port list usable (at the end of start-up).
    void Enable();
    // The first port of the list becomes the port in use (a chosen port that does not exist).
    void FallBackToFirstPort();

    // The numbers of the ports the list offers, in its order.
    QList<int> listedPorts() const;
    // A unit was found there: the port and the rate chosen as the user would choose them, and
    // stored so ("Com.TXT", "btl.dat"). A rate the list does not offer changes nothing.
    void UseFound(int number, int baud);

    // The port number and speed in use.
    int portNumber() const { return number_; }
    qint32 baudRate() const { return baudRate_; }

  signals:
    // The scan is over; false when the computer has no port at all (the user has been told).
    void portsRestored(bool anyPort);

  private:
    void PortChosen();
    void BaudChosen();
    void PortsScanned(const QList<int>& found, std::optional<int> storedOpenError);
    void UseLine();
    void PortAppeared(const seriallink::PortDevice& device);
    void PortDisappeared(const seriallink::PortDevice& device);
    void ShowNote(const QString& note);

    QComboBox& portList_;
    QComboBox& baudList_;
    device::Unit& unit_;
    const WindowFiles& files_;
    OutcomeMessages& messages_;
    bool remember_ = false;
    int number_ = 1;
    qint32 baudRate_ = 9600;
    std::optional<QString> storedName_;
    seriallink::PortTracker* tracker_ = nullptr;
};

}  // namespace ui
