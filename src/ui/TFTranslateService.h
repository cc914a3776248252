#pragma once

// The window of the outside translation service, titled "Translate by " + the
// service's host (the address of ("Sistem", "Translation Service Address")). Not modal:
// a proposal for a label is shown in it while it is asked, then it is hidden again.
//
// "Translate ->" sends the source text from the source language to the target language;
// without either language it stops with "Hangi Dilden Çevirileceğini Seçiniz!" or
// "Hangi Dile Çevirileceğini Seçiniz!". A failed request or an empty answer puts the
// source text itself into the target. The request waits at most the service's
// time-out, the screen repainting meanwhile.

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zadu {

class Gateway;
class MachineTranslator;

class TFTranslateService : public QWidget
{
    Q_OBJECT
public:
    TFTranslateService(Gateway &g, MachineTranslator &m, QWidget *parent = nullptr);

    // Shows the window with text ("&" and "%" removed) from "tr" to language (small
    // letters), presses "Translate ->" and returns the target text. The caller hides
    // the window.
    QString translate(const QString &text, const QString &language);
    // "Translate ->".
    void translateNow();

    QLineEdit *sourceLanguage() const { return sourceLang_; }
    QLineEdit *targetLanguage() const { return targetLang_; }
    QPlainTextEdit *sourceText() const { return source_; }
    QPlainTextEdit *targetText() const { return target_; }
    QPushButton *translateButton() const { return go_; }

private:
    Gateway &g_;
    MachineTranslator &m_;
    QLineEdit *sourceLang_;
    QLineEdit *targetLang_;
    QPlainTextEdit *source_;
    QPlainTextEdit *target_;
    QPushButton *go_;
};

} // namespace zadu
