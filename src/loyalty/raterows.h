#pragma once

// The money-points rate rows of a department (POSDEPARTMANPUAN), beyond the plain list.

#include <QString>

namespace zadu {

class Gateway;

// "Bu Departmana Bütün Ürün Gruplarını Ekle": a row without rate or dates for every
// product group (STOKGRUP, TURU "URUN") the department has none for. Returns the rows
// added. Runs in one transaction; a group another terminal added meanwhile is not
// added twice (the insert itself tests for the row).
int AddAllProductGroups(Gateway &db, const QString &department);

} // namespace zadu
