#pragma once

// "PICC Kart Oku": the window of the contactless reader. The receiving screen creates it
// when it opens (it is the screen's child and closes with it) and takes the numbers from
// reader()->cardRead. The window starts the reader at once: the reader list is filled,
// "Aktif" is disabled, "Bağlan" enabled and the 1 s read timer runs ("Timer Aktif").
// The log shows what was sent ("< ") and received ("> "), successes in teal and errors
// in red; card numbers appear masked only.

#include "devices/piccreader.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTextEdit;

namespace zadu {

class TFPICCKartOku : public QWidget
{
    Q_OBJECT
public:
    TFPICCKartOku(std::unique_ptr<SmartCardService> service, QWidget *parent = nullptr);
    // Lets the card go before the controls the reader reports to are taken down.
    ~TFPICCKartOku() override;

    PiccCardReader *reader() const { return reader_; }
    QComboBox *readerList() const { return readers_; }
    QPushButton *activeButton() const { return active_; }
    QPushButton *connectButton() const { return connect_; }
    QPushButton *readButton() const { return read_; }
    QCheckBox *timerBox() const { return timer_; }
    QTextEdit *log() const { return log_; }
    QLabel *cardLabel() const { return card_; }

private:
    void refresh();
    void addLog(const QString &line, bool error);

    PiccCardReader *reader_ = nullptr;
    QComboBox *readers_ = nullptr;
    QPushButton *active_ = nullptr;
    QPushButton *connect_ = nullptr;
    QPushButton *read_ = nullptr;
    QCheckBox *timer_ = nullptr;
    QTextEdit *log_ = nullptr;
    QLabel *card_ = nullptr;
};

} // namespace zadu
