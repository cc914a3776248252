/*
 * Tool window for operating a card reader by hand: choose a port, connect, disconnect, request a
 * switch, and watch what the reader reports. Reader signals write straight into the two labels,
 * while connectionChanged runs refresh, which sets the buttons from the reader's open state. A
 * null reader is allowed; the window then still builds, but its buttons do nothing.
 */
#include "TFMifareOku.h"

#include "devices/mifarecard.h"
#include "devices/serialsettings.h"
#include "touchstyle.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

namespace zadu {

// The reader is borrowed, neither reparented nor deleted here, so it has to outlive the use of
// this window.
TFMifareOku::TFMifareOku(MifareCardReader *reader, QWidget *parent)
    : QWidget(parent, Qt::Tool)
    , reader_(reader)
{
    setObjectName(QStringLiteral("TFMifareOku"));
    setWindowTitle(QStringLiteral("Mifare"));
    auto *grid = new QGridLayout(this);
    ports_ = new QComboBox(this);
    ports_->setObjectName(QStringLiteral("ports"));
    ports_->setEditable(true);
    for (int i = 1; i <= 16; ++i)
        ports_->addItem(QStringLiteral("COM") + QString::number(i));
    ports_->setMinimumHeight(kTouchCompact);
    connect_ = makeTouchButton(QStringLiteral("Connect"), this, 110, kTouchCompact, 12);
    disconnect_ = makeTouchButton(QStringLiteral("Disconnect"), this, 110, kTouchCompact, 12);
    switch_ = makeTouchButton(QStringLiteral("Switch"), this, 110, kTouchCompact, 12);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    panel_ = new QLabel(this);
    panel_->setObjectName(QStringLiteral("panel"));
    setTouchFont(panel_, 14, true);
    grid->addWidget(ports_, 0, 0, 1, 3);
    grid->addWidget(connect_, 1, 0);
    grid->addWidget(disconnect_, 1, 1);
    grid->addWidget(switch_, 1, 2);
    grid->addWidget(panel_, 2, 0, 1, 3);
    grid->addWidget(status_, 3, 0, 1, 3);
    if (reader_) {
        // The port the terminal's setting names: "COMn" stays selected as is, a device
        // path (a test's pseudo-terminal) is added to the list.
        QString port = reader_->portName();
        const QString com = SerialSettings::comNameOf(port);
        if (!com.isEmpty())
            port = com;
        // Adding a missing name first ensures that findText gives a valid index. With the sixteen
        // COM entries, a device path becomes index 16, while "COM3" is found at index 2.
        if (ports_->findText(port) < 0)
            ports_->addItem(port);
        ports_->setCurrentIndex(ports_->findText(port));
        // Each poll text replaces whatever status_ shows, including the result written by
        // connectReader.
        connect(reader_, &MifareCardReader::polled, status_, &QLabel::setText);
        connect(reader_, &MifareCardReader::cardShown, panel_, &QLabel::setText);
        connect(reader_, &MifareCardReader::connectionChanged, this, &TFMifareOku::refresh);
    }
    connect(connect_, &QPushButton::clicked, this, &TFMifareOku::connectReader);
    connect(disconnect_, &QPushButton::clicked, this, [this] {
        if (reader_)
            reader_->close();
    });
    connect(switch_, &QPushButton::clicked, this, [this] {
        if (reader_)
            reader_->requestSwitch();
    });
    if (parent) {
        // The shortcut belongs to the parent, so it works while this window is hidden.
        // QWidget::show is qualified because the local variable show hides the method's name.
        auto *show = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+M")), parent);
        connect(show, &QShortcut::activated, this, [this] {
            QWidget::show();
            raise();
        });
    }
    refresh();
    resize(360, 200);
}

bool TFMifareOku::connectReader()
{
    if (!reader_)
        return false;
    // An open reader keeps its current port: choosing another one takes effect only after
    // Disconnect and a new Connect.
    if (reader_->isOpen())
        return true;
    // SerialSettings turns the chosen name into the system's port name, which must be set before
    // open() is called. Messages keep the name as the user sees it.
    SerialSettings s;
    s.port = ports_->currentText().trimmed();
    reader_->setPortName(s.systemPortName());
    if (!reader_->open()) {
        status_->setText(ports_->currentText() + QStringLiteral(" ")
                         + QStringLiteral("Çalıştırılamadı !"));
        return false;
    }
    status_->setText(ports_->currentText() + QStringLiteral(" Aktif"));
    return true;
}

void TFMifareOku::refresh()
{
    // Without a reader this is false, leaving Connect enabled, though connectReader then returns
    // false at once.
    const bool open = reader_ && reader_->isOpen();
    connect_->setEnabled(!open);
    disconnect_->setEnabled(open);
    switch_->setEnabled(open);
}

} // namespace zadu
