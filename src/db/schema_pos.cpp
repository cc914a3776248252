// Check tables: headers, lines, their archive twins, returned lines, pre-payments and
// per-customer check discounts.
//
// Value conventions every statement keeps: a MASANO beginning with "Z" is a closed
// check; note lines have STOKID -1 and ADET 0; ADSSATIR.INDORAN is a fraction while
// ADISYON.INDORAN and SERVISORAN are percents; SIP null = new, 0 = being sent, 1 = sent.
#include "schema.h"

namespace zadu {

QList<Column> checkHeaderColumns()
{
    using T = ColType;
    return {
        {"FISCOUNTER", T::Int},
        {"DEPKODU", T::Text, 15},
        {"MASANO", T::Text, 10},
        {"TARIH", T::DateTime},
        {"ASAATI", T::DateTime},
        {"KSAATI", T::DateTime},
        {"ODERNO", T::Text, 50},
        {"ODERSERINO", T::Text, 50},
        {"ADISYONNO", T::Text, 15},
        {"FISNO", T::Int},
        {"TUR", T::Text, 10, "'SATIS'"},
        {"GARSONKODU", T::Text, 15},
        {"YETKILIKODU", T::Text, 15},
        {"KASIYER", T::Text, 15},
        {"KISI", T::SmallInt},
        {"MUSTERIID", T::Int},
        {"MUSTERIKODU", T::Text, 30},
        {"MUSTERIADI", T::Text, 50},
        {"MUSTERIBAKIYE", T::Float},
        {"MUSKARTNO", T::Text, 20},
        {"MODANO", T::Text, 15},
        {"MODAADI", T::Text, 255},
        {"MKNO", T::Float},
        {"MID", T::Int},
        {"FKISINO", T::Text, 1, "'1'"},
        {"PBAKIYE", T::Float},
        {"KALANKREDI", T::Float},
        {"ODENMEZTOPLAM", T::Float},
        {"STOPLAM", T::Float},
        {"INDTOPLAM", T::Float},
        {"INDORAN", T::Float},
        {"INDTUTAR", T::Float},
        {"SERVISORAN", T::Float},
        {"SERVISTUTAR", T::Float},
        {"TOPLAM", T::Float},
        {"MATRAH", T::Float},
        {"KDV", T::Float},
        {"YTOPLAM", T::Float},
        {"ITOPLAM", T::Float},
        {"DTOPLAM", T::Float},
        {"DTURU", T::Text, 15},
        {"DOVIZTOPLAM", T::Float},
        {"DOVIZKURU", T::Float},
        {"ONAKIT", T::Float},
        {"OKK", T::Float},
        {"KKTURU", T::Text, 50},
        {"OTICKET", T::Float},
        {"TICKETTURU", T::Text, 50},
        {"OTICKET2", T::Float},
        {"OTICKET3", T::Float},
        {"OTICKET4", T::Float},
        {"OACIK", T::Float},
        {"VPARA", T::Float},
        {"FUNVANI", T::Text, 50},
        {"FADRESI1", T::Text, 50},
        {"FADRESI2", T::Text, 50},
        {"FVD", T::Text, 25},
        {"FVDNO", T::Text, 25},
        {"FYAZIYLA", T::Text, 80},
        {"FISLI", T::Bit},
        {"YAZCOUNT", T::TinyInt},
        {"DIRTY", T::SmallInt},
        {"SECINDID", T::Int},
        {"INDSEBEP", T::Text, 50},
        {"SUBEID", T::Int},
        {"MARS", T::Int},
        {"MARSSAATI", T::DateTime},
        {"ACIKLAMA", T::Text, 50},
        {"SIPDAGITIMID", T::Int},
        {"AKTARILDI", T::Bit},
        // Advanced by every write to the check; a write names the version it read.
        {"VERSIYON", T::Int, 0, "0"},
        // FISCOUNTER of the check that cancels this one (a check is cancelled once).
        {"IPTALFISCOUNTER", T::Int},
        // The fiscal receipt: 0 or NULL not needed, 1 sent, 2 failed, 3 being sent.
        {"YAZARKASADURUM", T::SmallInt},
    };
}

// COUNTER is an Identity in the three line tables, so the layout makes it unique within one table
// but not across them; FISCOUNTER ties a line to its check. TUMADSSTR builds its column list from
// this function and follows a change by itself.
QList<Column> checkLineColumns()
{
    using T = ColType;
    // SIP has to stay nullable and without a default, because null is one of its three states: a
    // default of 0 would turn a new line into one being sent.
    return {
        {"COUNTER", T::Identity},
        {"FISCOUNTER", T::Int},
        {"STOKID", T::Int},
        {"ACIKLAMA", T::Text, 100},
        {"ADET", T::Float},
        {"BIRIMFIYAT", T::Float},
        {"TUTAR", T::Float},
        {"INDORAN", T::Float},
        {"INDID", T::Text, 200},
        {"GGRUP", T::Text, 5},
        {"YAZ", T::Bit},
        {"SIP", T::Bit},
        {"GONDERILDI", T::Bit},
        {"H", T::SmallInt},
        {"HHOUR", T::Bit},
        {"ZAYII", T::Bit},
        {"BEKLET", T::Int},
        {"SERVIS", T::Int},
        {"GARSONKODU", T::Text, 5},
        {"BARKOD", T::Text, 25},
        {"SAAT", T::DateTime},
    };
}

ForeignKeyDef checkLineForeignKey()
{
    return {QStringLiteral("FK_ADSSATIR_ADISYON"),
            {QStringLiteral("FISCOUNTER")},
            QStringLiteral("ADISYON"),
            {QStringLiteral("FISCOUNTER")}};
}

void registerPosTables(SchemaRegistry &r)
{
    using T = ColType;
    r.add({QStringLiteral("ADISYON"),
           checkHeaderColumns(),
           {"FISCOUNTER"},
           {{"IX_ADISYON_MASANO", {"MASANO"}}, {"IX_ADISYON_DEPKODU", {"DEPKODU"}}, {"IX_ADISYON_TARIH", {"TARIH"}}}});
    r.add({QStringLiteral("FISARSIV"),
           checkHeaderColumns(),
           {"FISCOUNTER"},
           {{"IX_FISARSIV_TARIH", {"TARIH"}}, {"IX_FISARSIV_DEPKODU", {"DEPKODU"}}}});
    // A line always belongs to a stored check: a handheld or kitchen-screen program
    // writing a line for a check that another terminal removed (or the day end moved
    // into the archive) fails instead of leaving a line nobody sees. Deleting a check
    // therefore deletes its lines first.
    TableDef lines {QStringLiteral("ADSSATIR"),
                    checkLineColumns(),
                    {"COUNTER"},
                    {{"IX_ADSSATIR_FISCOUNTER", {"FISCOUNTER"}}}};
    lines.foreignKeys = {checkLineForeignKey()};
    r.add(lines);
    r.add({QStringLiteral("FSSTRARV"), checkLineColumns(), {"COUNTER"}, {{"IX_FSSTRARV_FISCOUNTER", {"FISCOUNTER"}}}});
    r.add({QStringLiteral("ADSIADE"), checkLineColumns(), {"COUNTER"}, {{"IX_ADSIADE_FISCOUNTER", {"FISCOUNTER"}}}});
    r.add({QStringLiteral("ADSONODEME"),
           {{"ADSONODEMEID", T::Identity},
            {"FISCOUNTER", T::Int},
            {"ONAKIT", T::Float},
            {"OKK", T::Float},
            {"OTICKET", T::Float},
            {"OTICKET2", T::Float},
            {"OTICKET3", T::Float},
            {"OTICKET4", T::Float}},
           {"ADSONODEMEID"},
           {{"IX_ADSONODEME_FISCOUNTER", {"FISCOUNTER"}}}});
    r.add({QStringLiteral("ADSINDIRIM"),
           {{"ADSINDID", T::Identity},
            {"FISCOUNTER", T::Int},
            {"MUSTERIID", T::Int},
            {"INDORAN", T::Int},
            {"INDTUTAR", T::Float},
            {"KUVER", T::Int}},
           {"ADSINDID"},
           {{"IX_ADSINDIRIM_FISCOUNTER", {"FISCOUNTER"}}}});
}

} // namespace zadu
