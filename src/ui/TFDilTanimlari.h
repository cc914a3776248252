#pragma once

// "Dil Tanimlari": the languages (LANGCODE), the box "Use Google For Translation" and
// the menu of the export, import and backup of the language tables.

#include <QDialog>

class QTableWidget;
class QCheckBox;

namespace zadu {

class Gateway;

class TFDilTanimlari : public QDialog
{
    Q_OBJECT
public:
    explicit TFDilTanimlari(Gateway &g, QWidget *parent = nullptr);
    QTableWidget *grid() const { return grid_; }
    QString selectedCode() const;
    void saveFiles(); // "Seçili Dile Ait Dosyalari Kaydet"
    void loadFiles(); // "Seçili Dili Dosyadan Yükle"
    void backup(); // "Dil Dosyası Backup Al"
    void addLanguage(); // "Ekle"

private:
    void reopen();
    Gateway &g_;
    QTableWidget *grid_;
    QCheckBox *machine_;
};

} // namespace zadu
