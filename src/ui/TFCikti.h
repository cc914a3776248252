#pragma once

// The report preview window "Rapor Çiktisi" (TFCikti): the lines of a report in a text
// box with its own print functions on the keys F1 to F9.

#include <QDialog>
#include <QStringList>
#include <functional>

class QPlainTextEdit;
class QPrinter;
class QSpinBox;
class QToolBar;

namespace zadu {

class Gateway;
class Printing;

class TFCikti : public QDialog
{
    Q_OBJECT
public:
    TFCikti(Gateway &g, Printing &printing, const QString &caption, const QStringList &lines,
            QWidget *parent = nullptr);

    QStringList lines() const;
    void setLines(const QStringList &lines);
    QPlainTextEdit *editor() const { return edit_; }

    // Reads the font and line settings again (after the setup screen saved them).
    void applySettings();

    // The actions of the keys; public so that the screens' tests drive them directly.
    void saveText();        // F1
    void chooseFont();      // F2
    void openText();        // F3
    void printPages();      // F4
    void printText();       // F5
    void sendMail();        // F7
    void openSetup();       // F8

    // Page printing into an already set up printer: lines per page from the "Satir"
    // box, page number lines and repeated column headers at each break.
    void paintPages(QPrinter &printer);
    // The pages paintPages prints, for perPage lines a page: the lines with their row on
    // the page and whether they print bold. At every page break the page ends with
    // " ___________" and " Sayfa : n"; the next one starts three rows down with the
    // column header (the line before a line of blanks and "-", and that line) and from
    // then on holds three lines fewer. The last page has no page number block.
    struct PageLine
    {
        int row;
        QString text;
        bool bold;
    };
    static QList<QList<PageLine>> pageLines(const QStringList &all, int perPage);
    // Number of pages paintPages produced last time.
    int lastPageCount() const { return lastPages_; }
    // The report width: the longest of the first 16 lines.
    int reportWidth() const;

    // Dialog hooks, replaceable in tests: the print dialog, file dialogs and the mail
    // handler. Each returns false / empty when cancelled.
    std::function<bool(QPrinter &)> askPrinter;
    std::function<QString(const QString &folder, bool save)> askFile;
    std::function<bool(const QUrl &)> openUrl;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    Gateway &g_;
    Printing &printing_;
    QPlainTextEdit *edit_;
    QToolBar *bar_;
    QSpinBox *linesBox_;
    QSpinBox *fontBox_;
    int lastPages_ = 0;
};

} // namespace zadu
