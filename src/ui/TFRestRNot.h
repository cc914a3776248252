#pragma once

// "Notlar": the free notes of the reservation desk, kept in the text file "RezNot.Txt"
// of the terminal home. Read when shown (a missing file leaves the box empty), written
// on "&Kaydet".

#include <QDialog>

class QPlainTextEdit;

namespace zadu {

class TFRestRNot : public QDialog
{
    Q_OBJECT
public:
    explicit TFRestRNot(QString path, QWidget *parent = nullptr);
    QPlainTextEdit *text() const { return text_; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    QString path_;
    QPlainTextEdit *text_ = nullptr;
};

} // namespace zadu
