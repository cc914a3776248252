#pragma once

// The columns of the check header (ADISYON) and of the check line (ADSSATIR) as named
// keys, generated from one table per row type: the working copy and the queries of the
// check, payment and printing code read and write these rows through hdr::… and ln::…,
// so that a misspelt column name does not compile (a string key would silently read
// null, that is 0 or "").
//
//   check_.header.num(hdr::TOPLAM)        line.flag(ln::SIP)
//
// A key converts to the column's name, so it goes wherever a name does (Record, Rows,
// statements). The tables list the stored columns and, after them, the names the load
// of the working copy joins in; a test holds every name to the schema.
//
// Adding a column: add it to the schema and to the table here.

#include <QString>
#include <QStringList>

namespace zadu {

class CheckColumn
{
public:
    explicit CheckColumn(const QString &name)
        : name_(name)
    {
    }
    const QString &name() const { return name_; }
    operator const QString &() const { return name_; }

private:
    QString name_;
};

// Stored columns of ADISYON (and its archive twin FISARSIV).
#define ZADU_HEADER_COLUMNS(X) \
    X(FISCOUNTER) X(DEPKODU) X(MASANO) X(TARIH) X(ASAATI) X(KSAATI) \
    X(ODERNO) X(ODERSERINO) X(ADISYONNO) X(FISNO) X(TUR) X(GARSONKODU) \
    X(YETKILIKODU) X(KASIYER) X(KISI) X(MUSTERIID) X(MUSTERIKODU) X(MUSTERIADI) \
    X(MUSTERIBAKIYE) X(MUSKARTNO) X(MODANO) X(MODAADI) X(MKNO) X(MID) \
    X(FKISINO) X(PBAKIYE) X(KALANKREDI) X(ODENMEZTOPLAM) X(STOPLAM) X(INDTOPLAM) \
    X(INDORAN) X(INDTUTAR) X(SERVISORAN) X(SERVISTUTAR) X(TOPLAM) X(MATRAH) \
    X(KDV) X(YTOPLAM) X(ITOPLAM) X(DTOPLAM) X(DTURU) X(DOVIZTOPLAM) \
    X(DOVIZKURU) X(ONAKIT) X(OKK) X(KKTURU) X(OTICKET) X(TICKETTURU) \
    X(OTICKET2) X(OTICKET3) X(OTICKET4) X(OACIK) X(VPARA) X(FUNVANI) \
    X(FADRESI1) X(FADRESI2) X(FVD) X(FVDNO) X(FYAZIYLA) X(FISLI) \
    X(YAZCOUNT) X(DIRTY) X(SECINDID) X(INDSEBEP) X(SUBEID) X(MARS) \
    X(MARSSAATI) X(ACIKLAMA) X(SIPDAGITIMID) X(AKTARILDI) X(VERSIYON) X(IPTALFISCOUNTER) \
    X(YAZARKASADURUM) \
    /* joined in by the load: department, waiter and cashier names */ \
    X(DEPADI) X(GADI) X(KASADI)

// Stored columns of ADSSATIR (and its twins FSSTRARV, ADSIADE).
#define ZADU_LINE_COLUMNS(X) \
    X(COUNTER) X(FISCOUNTER) X(STOKID) X(ACIKLAMA) X(ADET) X(BIRIMFIYAT) \
    X(TUTAR) X(INDORAN) X(INDID) X(GGRUP) X(YAZ) X(SIP) \
    X(GONDERILDI) X(H) X(HHOUR) X(ZAYII) X(BEKLET) X(SERVIS) \
    X(GARSONKODU) X(BARKOD) X(SAAT) \
    /* joined in by the load from the product (STOK) */ \
    X(URUNADI) X(ADI2) X(ADI3) X(ADI4) X(ADI5) X(GRUBU) X(DKOD)

#define ZADU_COLUMN_KEY(c) inline const CheckColumn c{QStringLiteral(#c)};
#define ZADU_COLUMN_NAME(c) QStringLiteral(#c),

namespace hdr {
ZADU_HEADER_COLUMNS(ZADU_COLUMN_KEY)
// Every name of the table, stored columns first.
inline QStringList names()
{
    return {ZADU_HEADER_COLUMNS(ZADU_COLUMN_NAME)};
}
} // namespace hdr

namespace ln {
ZADU_LINE_COLUMNS(ZADU_COLUMN_KEY)
inline QStringList names()
{
    return {ZADU_LINE_COLUMNS(ZADU_COLUMN_NAME)};
}
} // namespace ln

#undef ZADU_COLUMN_KEY
#undef ZADU_COLUMN_NAME

} // namespace zadu
