/*
 * Puts buttons, a reader list and a log around a PiccCardReader, which does the card work. Touches
 * go straight to the reader's slots; its signals come back as log lines, the card text and state
 * changes. The window keeps no reader state of its own: refresh() redraws the controls from the
 * reader each time.
 */
#include "TFPICCKartOku.h"

#include "touchstyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QVBoxLayout>

namespace zadu {

TFPICCKartOku::TFPICCKartOku(std::unique_ptr<SmartCardService> service, QWidget *parent)
    : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("TFPICCKartOku"));
    setWindowTitle(QStringLiteral("PICC Kart Oku"));
    reader_ = new PiccCardReader(std::move(service), this);
    auto *root = new QVBoxLayout(this);
    auto *row = new QGridLayout;
    readers_ = new QComboBox(this);
    readers_->setObjectName(QStringLiteral("readers"));
    readers_->setMinimumHeight(kTouchCompact);
    active_ = makeTouchButton(QStringLiteral("Aktif"), this, 110, kTouchCompact, 12);
    connect_ = makeTouchButton(QStringLiteral("Bağlan"), this, 110, kTouchCompact, 12);
    read_ = makeTouchButton(QStringLiteral("Kart Oku"), this, 110, kTouchCompact, 12);
    timer_ = new QCheckBox(QStringLiteral("Timer Aktif"), this);
    setTouchFont(timer_, 12);
    row->addWidget(readers_, 0, 0, 1, 3);
    row->addWidget(active_, 1, 0);
    row->addWidget(connect_, 1, 1);
    row->addWidget(read_, 1, 2);
    row->addWidget(timer_, 2, 0);
    card_ = new QLabel(this);
    card_->setObjectName(QStringLiteral("card"));
    setTouchFont(card_, 14, true);
    row->addWidget(card_, 2, 1, 1, 2);
    root->addLayout(row);
    log_ = new QTextEdit(this);
    log_->setReadOnly(true);
    root->addWidget(log_, 1);

    // Connected before start() below, so that the first log lines and state changes already reach
    // the window.
    connect(active_, &QPushButton::clicked, reader_, &PiccCardReader::start);
    connect(connect_, &QPushButton::clicked, reader_, &PiccCardReader::connectReader);
    connect(read_, &QPushButton::clicked, reader_, &PiccCardReader::readCard);
    connect(timer_, &QCheckBox::toggled, reader_, &PiccCardReader::setTimerActive);
    connect(readers_, &QComboBox::currentIndexChanged, reader_, &PiccCardReader::selectReader);
    connect(reader_, &PiccCardReader::logged, this, &TFPICCKartOku::addLog);
    connect(reader_, &PiccCardReader::cardShown, card_, &QLabel::setText);
    connect(reader_, &PiccCardReader::stateChanged, this, &TFPICCKartOku::refresh);
    refresh();
    reader_->start();
    resize(420, 360);
}

TFPICCKartOku::~TFPICCKartOku()
{
    // Cuts the calls to addLog() and refresh() first, so that close() cannot call back into a
    // window being destroyed.
    reader_->disconnect(this);
    reader_->close();
}

void TFPICCKartOku::refresh()
{
    // Refilling the list and setting the check box would otherwise emit their change signals and
    // send selectReader() and setTimerActive() back to the reader, although the user touched
    // nothing.
    const QSignalBlocker b1(readers_);
    const QSignalBlocker b2(timer_);
    readers_->clear();
    readers_->addItems(reader_->readers());
    readers_->setCurrentIndex(reader_->selectedReader());
    active_->setEnabled(!reader_->started());
    connect_->setEnabled(reader_->started());
    timer_->setChecked(reader_->timerActive());
}

void TFPICCKartOku::addLog(const QString &line, bool error)
{
    // The colour applies to text added from now on, so it is set before the append.
    log_->setTextColor(error ? QColor(Qt::red) : QColor(0, 128, 128));
    log_->append(line);
}

} // namespace zadu
