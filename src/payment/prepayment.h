#pragma once

// Prepayments ("Ara Ödeme"): at most one ADSONODEME row per check, edited from the
// options screen and carried into the check when the payment dialog opens.

#include <QtGlobal>
#include <optional>

namespace zadu {

class Gateway;

struct Prepayment
{
    qint64 id = 0; // ADSONODEMEID; 0 for a row not stored yet
    double nakit = 0, kk = 0, ticket1 = 0, ticket2 = 0, ticket3 = 0, puan = 0;
    double sum() const { return nakit + kk + ticket1 + ticket2 + ticket3 + puan; }
};

// The check's row; nullopt when there is none (or no check: fisCounter <= 0).
std::optional<Prepayment> loadPrepayment(Gateway &db, qint64 fisCounter);
// "Kaydet": stores (inserts or updates) the check's row. Throws OperationStopped with
// "Ara Ödeme Toplamı Adisyon Toplamından Büyük Olamaz!" when the amounts exceed total;
// the row is then not stored.
void savePrepayment(Gateway &db, qint64 fisCounter, double checkTotal, Prepayment p);

} // namespace zadu
