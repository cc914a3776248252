#pragma once

// Prices shown on product buttons and the cost figures of product cards.

#include <QString>

namespace zadu {

class Gateway;

struct ButtonPrice
{
    double price = 0;  // FIYAT
    QString currency;  // SDOVIZ, "TL" when empty
    QString text;      // FIYATDOVIZ: FIYAT as text + " " + currency
};

// The list price a product button shows: the department price (UFIYAT) when department
// prices are on and one exists, else SFIYAT1. No happy hour, no conversion.
ButtonPrice productButtonPrice(Gateway &db, const QString &department, qint64 stokId, double sfiyat1,
                               const QString &sdoviz, QChar decimalSep = QChar(u','));

// Recipe row cost: ORAN × SONALIS.
double recipeCost(double oran, double lastPurchasePrice);
// GCOST: cost percentage of the net sale price; 0 when it cannot be computed.
double costPercentage(double maliyet, double sfiyat1, double satisKdv);
// HEDEFFIYAT: the price that gives the target cost percentage; 0 when it cannot be
// computed; rounded with round2 when roundIt.
double targetPrice(double maliyet, double hedefCost, double satisKdv, bool roundIt);
// Sums the recipe costs of a product into STOK.MALIYET (after a recipe row changed).
void RecomputeProductCost(Gateway &db, qint64 stokId);

} // namespace zadu
