#pragma once

// The X report screens: the time window dialog ("X Raporu Saat Aralığını Giriniz..."),
// the report window with its print, save and Z report buttons, the old reports, and
// the entry points the menus and the start-up call.

#include "reports/xreport.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zadu {

class Gateway;
class Printing;
struct Session;

// The time window: two time fields, a keypad, "&Raporu Hazırla". Accepted: start()
// and end() hold the normalised texts.
class XReportHoursDialog : public QDialog
{
    Q_OBJECT
public:
    XReportHoursDialog(const QString &departmentName, QWidget *parent = nullptr);
    QString start() const { return start_; }
    QString end() const { return end_; }
    QLineEdit *startField() const { return startEdit_; }
    QLineEdit *endField() const { return endEdit_; }
    QPushButton *button(const QString &text) const;

private:
    void key(const QString &text);
    QLineEdit *startEdit_ = nullptr;
    QLineEdit *endEdit_ = nullptr;
    QLineEdit *lastFocused_ = nullptr;
    QString start_, end_;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
};

// The report window. The password is asked when the window opens; a wrong one leaves
// the buttons disabled and no text.
class TFXRapor : public QDialog
{
    Q_OBJECT
public:
    TFXRapor(Gateway &g, Session &s, Printing &printing, XReportRequest request, QWidget *parent = nullptr);

    // Asks the password and builds the report; called once the window is shown.
    void prepare();
    bool buildReport();
    void printReport();
    QString saveReport();
    bool takeZReport();
    void loadOldZReport();

    QPlainTextEdit *textView() const { return text_; }
    QPushButton *button(const QString &text) const;
    const XReportRequest &request() const { return req_; }
    QStringList lines() const;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void setButtonsEnabled(bool on);
    Gateway &g_;
    Session &s_;
    Printing &printing_;
    XReportRequest req_;
    QPlainTextEdit *text_ = nullptr;
    QList<QPushButton *> buttons_;
    bool prepared_ = false;
};

// The time window first, the report window when it is confirmed. Callers check the
// operation right; the start-up question opens it directly.
void OpenXReport(Gateway &g, Session &s, Printing &printing, bool general, QWidget *parent = nullptr);

// The operation right the X report needs ("X RAPORU AL").
inline const char *kXReportRight = "X RAPORU AL";

// Main menu "XRaporu (Eski)" / "Toplu X Raporu (Eski)": the operation right (with its
// password override), then OpenXReport. The options' "&X Raporu" gets the same right
// from the options dialog.
void XReportCommand(Gateway &g, Session &s, Printing &printing, bool general, QWidget *parent = nullptr);

// Main menu "Eski X Raporlarını Gör": a saved report opened in the text editor.
void OpenOldXReports(Gateway &g, Printing &printing, QWidget *parent = nullptr);

// Main menu "Eski Tarihli Adisyonları Arşivle", behind the system password.
void ArchiveOldChecksCommand(Gateway &g);

// The start-up question; opens the department's X report when the cashier says yes.
void OfferDayEndAtStartup(Gateway &g, Session &s, Printing &printing, QWidget *parent = nullptr);

} // namespace zadu
