#pragma once

// "Para Puan Departman Ürün Grup": the money-points rate rows per department and
// product group. The menu item "Bu Departmana Bütün Ürün Gruplarını Ekle" adds, after a
// question, a row for every product group the terminal's department has none for.

#include "TFStdList.h"

namespace zadu {

class TFPOSDEPARTMANPUAN : public TFStdList
{
    Q_OBJECT
public:
    TFPOSDEPARTMANPUAN(Gateway &g, Session &s, ScreenRights &r, QWidget *parent = nullptr);
    void addAllGroups();

protected:
    void prepareDataset(TDDSet &ds) override;
    void buildMenus(QMenuBar *bar) override;
};

// Main menu "Para Puan Uygulanacak Departman ve Ürün Grupları" (right "Para Puan Oranlari").
void OpenParaPuanOranlari(Gateway &g, Session &session, QWidget *parent);

} // namespace zadu
