#pragma once

// The printer definition screen "Yazıcı Ayarları" (TFYazici): for each department (and
// table group in table-group mode) the check, invoice and four order printers, and for
// each printer named its code page and ESC t byte. The code page belongs to the printer
// (every definition naming it shares it); an empty code page follows the terminal's
// setting. For the printer of the list last touched: whether it speaks ESC/POS, and its
// test page.

#include <QDialog>
#include <QHash>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zadu {

class Gateway;
class PrintSink;

class TFYazici : public QDialog
{
    Q_OBJECT
public:
    explicit TFYazici(Gateway &g, QWidget *parent = nullptr);
    ~TFYazici() override;

    QListWidget *departments() const { return departments_; }
    QListWidget *tableGroups() const { return groups_; }
    QComboBox *printerBox(int i) const { return boxes_[i]; } // 0 check, 1 invoice, 2..5 places 1..4
    QComboBox *codePageBox(int i) const { return codePages_[i]; } // empty: terminal's
    QLineEdit *escTEdit(int i) const { return escT_[i]; } // empty: none
    QLabel *modeLabel() const { return mode_; }
    void save(); // "&Kaydet"

    // The printer of the list last touched, and its properties.
    QString currentPrinter() const;
    QCheckBox *escPosBox() const { return escPos_; }
    QPushButton *testPageButton() const { return testPage_; }
    QLabel *printerStatus() const { return status_; }
    // "Test Sayfası": prints the test page on the current printer without waiting for
    // it; the outcome lands in printerStatus().
    void printTestPage();

private:
    QString prefix() const;
    QStringList tails() const;
    void load();
    void setCurrent(int box);
    bool eventFilter(QObject *o, QEvent *e) override;
    void loadCodePage(int i);

    Gateway &g_;
    QListWidget *departments_;
    QListWidget *groups_ = nullptr;
    QComboBox *boxes_[6];
    QComboBox *codePages_[6];
    QLineEdit *escT_[6];
    QLabel *mode_;
    int current_ = 0;
    bool loading_ = false;
    QLabel *device_ = nullptr;
    QCheckBox *escPos_ = nullptr;
    QPushButton *testPage_;
    QLabel *status_;
    // ESC/POS flags changed on the screen, by printer name; stored on "&Kaydet".
    QHash<QString, bool> escPosEdits_;
    // The test page's printer; kept until its job has reported back.
    std::unique_ptr<PrintSink> testSink_;
};

} // namespace zadu
