#pragma once

// The "Translations" list of one screen (Ctrl+Alt+L): the translation rows of the
// program language for that screen's components, the translation column editable
// (saved when a cell is left), with "Tercüme et" (store the screen's texts) and
// "&Tüm Formlarda Çevir" (this caption's translation on every screen).

#include <QDialog>

class QTableWidget;
class QCheckBox;

namespace zadu {

class Translator;

class TFTranslations : public QDialog
{
    Q_OBJECT
public:
    // form: the remembered screen; must outlive the dialog.
    TFTranslations(Translator &t, QWidget *form, QWidget *parent = nullptr);
    QTableWidget *grid() const { return grid_; }
    void reopen();
    void collect(); // "Tercüme et"
    void collectModules(); // "Data Module Tercüme Et"
    void translateAll(); // "&Tüm Formlarda Çevir"

private:
    void saveCell(int row, int column);
    Translator &t_;
    QWidget *form_;
    QTableWidget *grid_;
    QCheckBox *machine_;
    bool filling_ = false;
};

} // namespace zadu
