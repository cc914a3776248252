#pragma once

// The printer setup screen "Ekran ve Yazici Ayarlari" (TFPrnSetup): fonts and page
// lengths of the outputs, kept in the terminal's "Printer" settings, and the output
// type of this run.

#include <QDialog>

class QButtonGroup;
class QComboBox;

namespace zadu {

class Gateway;
class Printing;

class TFPrnSetup : public QDialog
{
    Q_OBJECT
public:
    TFPrnSetup(Gateway &g, Printing &printing, QWidget *parent = nullptr);

    // The editors by setting key, for tests.
    QComboBox *box(const QString &key) const;
    QButtonGroup *outputType() const { return outputType_; }
    void save(); // "Kaydet"

signals:
    void saved();

private:
    Gateway &g_;
    Printing &printing_;
    QList<QPair<QString, QComboBox *>> boxes_;
    QButtonGroup *outputType_;
};

} // namespace zadu
