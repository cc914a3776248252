#pragma once

// The window of the serial Mifare reader. The receiving screen creates it hidden beside
// the reader (both are the screen's children and close with it); Ctrl+Alt+M on the
// screen shows it. The port list offers COM1 to COM16 (the terminal's port selected),
// "Connect" and "Disconnect" open and close the port, "Switch" has the next poll send
// the switch frame once. The status line shows the bytes of each poll and the panel the
// last card text, card digits masked.

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace zadu {

class MifareCardReader;

class TFMifareOku : public QWidget
{
    Q_OBJECT
public:
    TFMifareOku(MifareCardReader *reader, QWidget *parent);

    QComboBox *portList() const { return ports_; }
    QPushButton *connectButton() const { return connect_; }
    QPushButton *disconnectButton() const { return disconnect_; }
    QPushButton *switchButton() const { return switch_; }
    QLabel *statusLine() const { return status_; }
    QLabel *panel() const { return panel_; }

    // "Connect": the port chosen in the list; false when it cannot be opened.
    bool connectReader();

private:
    void refresh();

    QPointer<MifareCardReader> reader_;
    QComboBox *ports_ = nullptr;
    QPushButton *connect_ = nullptr;
    QPushButton *disconnect_ = nullptr;
    QPushButton *switch_ = nullptr;
    QLabel *status_ = nullptr;
    QLabel *panel_ = nullptr;
};

} // namespace zadu
