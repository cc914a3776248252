// The demo's languages: an English translation of the login, the main screen, the
// table map, the payment dialog, their usual messages and the X report headings, a few
// Arabic ones (a right-to-left screen), and the terminals that log in in them.

#include "demo.h"

#include "db/gateway.h"
#include "db/langtables.h"

namespace zadu {

namespace {

// Both pointers refer to UTF-8 literals that live as long as the program, so the tables own
// nothing. The Turkish text is the lookup key and not just a label: it has to be spelled exactly
// like the caption it translates, with its "&", its padding blanks and its line breaks, because
// loadPairs passes it on untrimmed.
struct Pair
{
    const char *turkish, *translation;
};

// A caption with an "&" and the same word without it are separate entries, as with "&Nakit" and
// "Nakit". The first entry for a text wins, since loadPairs fills only an empty translation:
// "Departman Seç" stands here twice, and the second one finds "Choose Department" already stored.
// A second entry with a different English text would therefore have no effect. In the report lines
// the blanks belong to the column layout: "NAKIT      : " and "CASH       : " are both 13
// characters long.
const Pair kEnglish[] = {
    // login
    {"Departman Seç", "Choose Department"},
    {"Departman", "Department"},
    {"Kasiyer", "Cashier"},
    {"&Tamam", "&OK"},
    {"&Vazgeç", "&Cancel"},
    {"Sil", "Delete"},
    {"Salon Masa Garson", "Halls Tables Waiters"},
    {"Lütfen Kartınızı Okutunuz", "Please read your card"},
    {"Önceki", "Previous"},
    {"Sonraki", "Next"},
    {"Bu Departmanda Çalışma İzniniz Yok ...", "You may not work in this department ..."},
    // main screen
    {"&Adisyon", "&Bill"},
    {"&Kapat", "&Close"},
    {"&Sipariş", "&Order"},
    {"A&rtır", "&More"},
    {"A&zalt", "&Less"},
    {"Ara &Hesap", "Sub&total"},
    {"Açıklama", "Note"},
    {"Ek İstek", "Extra Request"},
    {"Mars", "Course"},
    {"İade / Sil", "Return / Delete"},
    {"İade", "Return"},
    {"&Opsiyonlar", "&Options"},
    {"&İndirim", "&Discount"},
    {"Adedi Artır", "More"},
    {"Adedi Azalt", "Less"},
    {"Barkod", "Barcode"},
    {"Ekle", "Add"},
    {"Hesap", "Bill"},
    {"Kasa Hesap", "Till Summary"},
    {"Kişi", "Persons"},
    {"Masa", "Table"},
    {"Net Toplam", "Net Total"},
    {"Satır İndirim", "Line Discount"},
    {"Ser&vis", "Ser&vice"},
    {"İade Et", "Return"},
    {"İkram Et", "On the House"},
    {"Siparişi Verildi", "Ordered"},
    {"Menü", "Menu"},
    {"Garson", "Waiter"},
    {"Net\nToplam", "Net\nTotal"},
    {"Ürün", "Product"},
    {"Adet", "Qty"},
    {"Fiyat", "Price"},
    {"Tutar", "Amount"},
    {"Happy Hour Devrede", "Happy Hour On"},
    {"Sistem", "System"},
    {"Raporlar", "Reports"},
    {"Rezervasyonlar", "Reservations"},
    {"Ayarlar", "Settings"},
    {"Dil Tanımları", "Languages"},
    {"Departman Seç", "Choose Department"},
    // table map
    {"CASH ADİSYON", "CASH CHECK"},
    {"Masa Yerleştir", "Arrange Tables"},
    // payment dialog
    {"Ödeme Al", "Take Payment"},
    {"Pesin", "Cash"},
    {"Peşin", "Cash"},
    {"K.Kartı", "Credit Card"},
    {"&K.Kartı", "&Credit Card"},
    {"Kartlar", "Cards"},
    {"Ka&rtlar", "Ca&rds"},
    {"Ticket", "Meal Ticket"},
    {"Hesapla", "Calculate"},
    {"Indirim", "Discount"},
    {"İndirim", "Discount"},
    {"İndirim Seç", "Choose Discount"},
    {"Vazgec", "Cancel"},
    {"Adisyon", "Check"},
    {"A. No", "Check No"},
    {"Puan Kullan", "Use Points"},
    {"Puan Ekstre", "Points Statement"},
    {"Bonus Kullan", "Use Bonus"},
    {"Açık Hesap", "Account"},
    {"&Nakit", "&Cash"},
    {"Nakit", "Cash"},
    {"Ödeme", "Payment"},
    {"Verilen", "Given"},
    {"A&çık", "&Open Account"},
    {"Açık", "Open Account"},
    {"&Yazdır+Kapat", "&Print+Close"},
    {"&Yazdır && Çık", "&Print && Leave"},
    {"Döviz", "Currency"},
    {"Toplam", "Total"},
    {"Kalan", "Remaining"},
    {"Para Üstü", "Change"},
    // messages
    {"Ödeme Tutarı Adisyon Net Tutara Eşit Olmalıdır. Kontrol Ediniz.",
     "The payment must equal the net total of the check. Please check."},
    {"Adisyon Toplamı Geçilemez", "The check total cannot be exceeded"},
    {"Kapanmış Çekte Ödeme Alınamaz.", "A closed check cannot take a payment."},
    {"Yetkiniz Yok Devam Şifresini Giriniz ...", "No right: enter the override password ..."},
    {"Lütfen Önce Bir Dil Seçiniz.", "Please choose a language first."},
    // X report
    {"X Raporu", "X Report"},
    {"        KREDI DETAY            ", "        CREDIT CARDS           "},
    {"   AÇIK HESAP DETAY            ", "   ACCOUNTS                    "},
    {"CARI ODEME TOPLAMI ", "ACCOUNT PAYMENTS   "},
    {"İşlemler", "Actions"},
    {"&Yazdır", "&Print"},
    {"&Dosyala", "&Save"},
    {"Z Raporu", "Z Report"},
    // the X report's headings (as ("DIL", "English Active") would print them)
    {" ***** MAVONIX POS SISTEM *****", " ***** MAVONIX POS SYSTEM *****"},
    {"            TARIH   :", "            DATE   :"},
    {"            P.TARIH :", "            P.DATE :"},
    {"            SAAT    :", "            TIME    :"},
    {"Genel X Raporu", "General  X Report"},
    {"  S A T I S     A N A L I Z I  ", "  S A L E S     A N A L Y S I S  "},
    {"TAHSILAT TOPLAMLARI       ORAN%", " TOTAL PAYMENTS       PERCENTAGE%"},
    {"NAKIT      : ", "CASH       : "},
    {"K KARTI    : ", "CRDT CARD  : "},
    {"KREDI      : ", "CREDIT     : "},
    {"ALINAN     : ", "RECEIVED      : "},
    {"TOPLAM     : ", "TOTAL      : "},
    {"KALAN      : ", "BALANCE    : "},
    {"CARI ODEMELER ", "  ACCOUNT PAYMENT"},
    {"NAKIT KASA TOPLAM ", "CASH TOTAL       "},
    {"SATIS NAKIT  :", "SALES CASH   :"},
    {"CARI NAKIT   :", "ACCOUNT CASH :"},
    {"TOPLAM NAKIT :", "TOTAL CASH   :"},
    {"ALINAN DÖVİZ ANALİZİ ", "CURRENCY ANALYSIS    "},
    {"KREDİ KARTI    ANALİZİ ", "CREDIT CARD ANALYSIS "},
    {"TİCKET    ANALİZİ              ", "TICKET    ANALYSIS             "},
    {"INDIRIM VE SERVIS ANALIZI ORT.%", "DISCOUNT AND SERVICE ANALYSIS AVG.%"},
    {"SERVIS  : ", "SERVICE : "},
    {"INDIRIM : ", "DISCOUNT: "},
    {"KISI-ADISYON       ORTALAMA(TL)", "PAX -CHECKS AVAREGE(TL)"},
    {"       URUNLER ANALIZI", "       ITEMS ANALYSIS "},
    {"URUN ADI       MIKT      TUTARI", "ITEM NAME      QUANT      PRICE "},
    {"SERVIS         +", "SERVICE      +"},
    {"INDIRIM        -", "DISCOUNT       -"},
    {"TUKETILEN URUN: ", "TOTAL ITEMS   : "},
    {"   GELIR GRUPLARI ANALIZI    ", "  INCOME GROUPS ANALYIS "},
    {"TOPLAM:         ", "TOTAL :         "},
    {"   HAMMADDE MALİYET ANALIZI", "   INGREDIENTS COST ANALYSIS  "},
    {"STOK ADI      MIKT       TUTARI", "STOCK NAME    AMOUNT     TOTAL"},
    {"   GARSON PERFORMANS ANALIZI", "   WAITERS PERFORMANCE ANALYSIS"},
    {"GARSON             SATIS TUTARI", "WAITERS            SALES COUNT"},
    {"SATIS TOPLAMI : ", "TOTAL SALES   : "},
    {"PERSONEL  ODENMEZ IKRAM TOPLAMI", "STAFF     TOTAL UNPAYABLE "},
    {"PERSONEL           HARCA.TUTARI", "STAFF              TOTAL PAYMENT "},
    {"PERSONEL TOPLAMI :", "TOTAL STAFF:"},
    {"YAZARKASA FISI GONDERILMEYENLER", "FISCAL RECEIPTS NOT SENT"},
    {"FIS NO  MASA            TUTAR", "RCPT NO TABLE           TOTAL"},
    {"ADET : ", "COUNT: "},
};

// A small subset of the Turkish texts in kEnglish; the other texts get no AR entry from here. The
// strings are in logical order, so the "&" comes first in memory and marks the letter after it as
// the shortcut, however the line is drawn on a right-to-left screen.
const Pair kArabic[] = {
    {"&Adisyon", "&الفاتورة"},
    {"&Kapat", "&إغلاق"},
    {"&Sipariş", "&الطلب"},
    {"Masa", "طاولة"},
    {"Net Toplam", "الصافي"},
    {"&Opsiyonlar", "&خيارات"},
    {"Departman", "القسم"},
    {"Kasiyer", "أمين الصندوق"},
    {"&Tamam", "&موافق"},
    {"&Vazgeç", "&إلغاء"},
    {"Ödeme Al", "الدفع"},
    {"Pesin", "نقدا"},
    {"Sil", "حذف"},
};

// Stores the pairs from begin up to, but not including, end as translations into the language
// code. An existing text is kept, so a second run over the same table changes nothing that is
// filled in. It neither opens a transaction nor catches anything: the caller provides the
// transaction and handles a failure.
void loadPairs(Gateway &g, LanguageTables &t, const QString &code, const Pair *begin,
               const Pair *end)
{
    for (const Pair *p = begin; p != end; ++p) {
        // The id belongs to the Turkish sentence and not to a language, so both tables meet on it:
        // "Masa" gets "Table" under EN and "طاولة" under AR. It is fetched before the check below
        // because the translation is looked up by it, even when nothing is written in the end.
        const qint64 id
            = t.sentenceId(QString(), QString(), SentenceKey(QString::fromUtf8(p->turkish)));
        // A translation someone has entered since stays.
        if (t.translation(id, code, 0).value_or(QString()).isEmpty())
            t.setTranslation(id, code, 0, QString::fromUtf8(p->translation));
    }
    // The work goes through t, which the caller built on the same gateway; this only keeps the
    // compiler from warning about the parameter.
    Q_UNUSED(g);
}

} // namespace

// Returns false and fills error, if one was given, when the database fails or the operation is
// stopped; any other exception passes through. False does not mean that nothing was stored: the
// terminal settings are written after the commit, so a failure there leaves the translations in
// place. A repeated run is fine for texts and settings, as both are written only where they are
// empty.
bool LoadDemoTranslations(Gateway &g, QString *error)
{
    try {
        LanguageTables t(g);
        // The languages are added before tx is opened, so they are not part of the unit that
        // commits the texts.
        t.addLanguage(QStringLiteral("EN"), QStringLiteral("ENGLISH"));
        t.addLanguage(QStringLiteral("AR"), QStringLiteral("ARABIC"));
        // One transaction covers both tables with a single commit at the end. If the Arabic table
        // throws, the commit is not reached for the English texts either.
        Transaction tx(g, Conn::Setup);
        loadPairs(g, t, QStringLiteral("EN"), std::begin(kEnglish), std::end(kEnglish));
        loadPairs(g, t, QStringLiteral("AR"), std::begin(kArabic), std::end(kArabic));
        tx.commit();
        // The bar terminal's staff speak English; the hotel's Arabic outlet right to left
        // in a font with the Arabic letters.
        const auto terminalDefault
            = [&g](const QString &computer, const QString &key, const QString &value) {
                  // The section is the computer name directly followed by "- Language", with a
                  // blank only after the hyphen: "BAR1" gives "BAR1- Language". A different
                  // spelling would be a different section.
                  const QString section = computer + QStringLiteral("- Language");
                  if (g.ReadSetting(section, key, QString()).isEmpty())
                      g.WriteSetting(section, key, value);
              };
        // The value has to be one of the codes given to addLanguage above, since the translations
        // are stored under that code.
        terminalDefault(QStringLiteral("BAR1"), QStringLiteral("Program Dili"),
                        QStringLiteral("EN"));
        terminalDefault(QStringLiteral("LOBI1"), QStringLiteral("Program Dili"),
                        QStringLiteral("AR"));
        // The font belongs to the language and not to a terminal: the key carries the code "AR",
        // and the section is the general "Font". A font that is already chosen stays.
        if (g.ReadSetting(QStringLiteral("Font"), QStringLiteral("AR language Font Name"),
                          QString())
                .isEmpty())
            g.WriteSetting(QStringLiteral("Font"), QStringLiteral("AR language Font Name"),
                           QStringLiteral("DejaVu Sans"));
    } catch (const SqlFailure &e) {
        // The failing SQL follows the message after a blank, so the caller can show both in one
        // line. The pointer may be null when only the result matters.
        if (error)
            *error = e.message() + QLatin1Char(' ') + e.statement();
        return false;
    } catch (const OperationStopped &e) {
        if (error)
            *error = e.message();
        return false;
    }
    // Also reached when everything was there already and nothing had to be written.
    return true;
}

} // namespace zadu
