// Tables of the à-la-carte restaurant booking book: the restaurants, their tables and
// the reservations, plus the suite's customer list the record dialog offers.
//
// Times of day (SAAT, SAATBITIS, OPSSAATI) are stored as date-times on the reservation
// day, as the hotel front office reads them. OPSSAATI keeps the option time apart from
// the end time. One table of one restaurant holds at most one reservation a day: the
// unique index is what decides between two terminals saving at the same moment.
#include "schema.h"

namespace zadu {

void registerReservationTables(SchemaRegistry &r)
{
    using T = ColType;
    r.add({QStringLiteral("RESTTANIM"),
           {{"RESTID", T::Identity},
            {"RESTADI", T::Text, 50},
            {"TKISI", T::Int},
            {"TMASA", T::Int},
            {"AKTIF", T::Bit, 0, QStringLiteral("1")},
            {"KAPALIGUN", T::Int, 0, QStringLiteral("0")},
            {"SIRA", T::Int},
            {"CCKKABUL", T::Bit, 0, QStringLiteral("1")},
            {"MENU1", T::Memo},
            {"MENU2", T::Memo},
            {"MENU3", T::Memo},
            {"MENU4", T::Memo},
            {"MENU5", T::Memo},
            {"MENU6", T::Memo},
            {"MENU7", T::Memo}},
           {"RESTID"},
           {}});
    r.add({QStringLiteral("RESTMASA"),
           {{"SALONID", T::Int, 0, {}, true}, {"MASANO", T::Text, 10, {}, true}, {"KISIS", T::Int}},
           {"SALONID", "MASANO"},
           {}});
    r.add({QStringLiteral("RESTREZERV"),
           {{"RESTREZID", T::Identity}, {"TARIH", T::DateTime},
            {"MASA", T::Text, 10},      {"SAAT", T::DateTime},
            {"SAATBITIS", T::DateTime}, {"KNO", T::Float},
            {"CARIID", T::Int},         {"ADISOYADI", T::Text, 100},
            {"KISI", T::Int},           {"CCK", T::Int},
            {"NOTU", T::Text, 255},     {"ITARIHI", T::DateTime},
            {"YETKILI", T::Text, 30},   {"RESTID", T::Int},
            {"ACENTA", T::Text, 50},    {"DURUM", T::Text, 30},
            {"TEL", T::Text, 25},       {"ULASIM", T::Text, 50},
            {"OPSTARIHI", T::DateTime}, {"OPSSAATI", T::DateTime},
            {"EMAIL", T::Text, 50}},
           {"RESTREZID"},
           {{"UX_RESTREZERV_MASA", {"RESTID", "TARIH", "MASA"}, true},
            {"IX_RESTREZERV_KNO", {"KNO"}}}});
}

} // namespace zadu
