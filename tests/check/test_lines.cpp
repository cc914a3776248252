// Line entry and line operations on both engines: the keypad, merging, the unit-price
// rule, barcodes, delete/increase/decrease, cancel/waste/return/complimentary, price
// changes, extra requests, consolidation, the return log and the print-time totals.

#include "checkfixture.h"

using namespace zadu;
using namespace zadu::test;

// Starts each test with an open, empty table check, because in table mode a product can only be
// added to a loaded check.
class Lines : public CheckTest
{
protected:
    void SetUp() override
    {
        CheckTest::SetUp();
        // A skip or a fatal failure inside the base SetUp returns only from that function. Without
        // this test the code would go on and open a table on objects that may not have been made.
        if (IsSkipped() || HasFatalFailure())
            return;
        openTable();
    }
    // Quantity and unit price of a line, counted from 0 in the order the lines were added.
    double adet(int i) const { return dm->line(i).num("ADET"); }
    double price(int i) const { return dm->line(i).num("BIRIMFIYAT"); }
};

TEST_P(Lines, KeypadBuildsTheQuantity)
{
    dm->keyDigit('1');
    dm->keyDecimal(); // "." by default: under the "," locale it is still the decimal
    dm->keyDigit('5');
    EXPECT_EQ(dm->quantityText(), "1.5");
    EXPECT_DOUBLE_EQ(dm->quantity(), 1.5);
    dm->keyDecimal(); // a second mark is not taken
    dm->keyDigit('2');
    EXPECT_EQ(dm->quantityText(), "1.52");
    EXPECT_DOUBLE_EQ(dm->quantity(), 1.52);
    // The decimal key now types a comma. The quantity must still read as 1.5, so both marks are
    // understood.
    db->WriteSetting("Gorunum", "Kusurat Tusu Degeri", ",");
    dm->keyClear();
    dm->keyDigit('1');
    dm->keyDecimal();
    dm->keyDigit('5');
    EXPECT_DOUBLE_EQ(dm->quantity(), 1.5);
    // The fraction keys replace what was typed and do not append to it; otherwise the following
    // half would not give 0.5.
    dm->keyOneAndHalf();
    EXPECT_DOUBLE_EQ(dm->quantity(), 1.5);
    dm->keyHalf();
    EXPECT_DOUBLE_EQ(dm->quantity(), 0.5);
    dm->keyQuarter();
    EXPECT_DOUBLE_EQ(dm->quantity(), 0.25);
    dm->keyClear();
    // A minus with no digits behind it already counts as -1, which is what lets a single touch
    // cancel one piece.
    dm->keyMinus();
    EXPECT_DOUBLE_EQ(dm->quantity(), -1);
    rights.denied << "EKSI URUN GIRISI";
    dm->keyClear();
    // Without the right the key is ignored and the text stays empty, so the next product would be
    // added with a normal quantity.
    dm->keyMinus();
    EXPECT_EQ(dm->quantityText(), "");
}

TEST_P(Lines, RepeatedTouchesMergeWholeQuantities)
{
    // The quantities are typed one after another for product 1, and adets lists the lines that
    // must result. Two whole quantities merge into one line, 3 and -1 giving 2, while a fraction
    // on either touch keeps the lines apart.
    struct Case
    {
        QStringList quantities;
        QList<double> adets;
    } cases[] = {
        {{"", ""}, {2}},
        {{"0,5", "0,5"}, {0.5, 0.5}},
        {{"", "0,5"}, {1, 0.5}},
        {{"3", "-"}, {2}}, // a lone "-" is -1, added to the line
        {{"-", ""}, {-1, 1}}, // the cancellation got a text: no merge
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.quantities.join('|').toStdString());
        // Each case needs an empty check; lines left from the case before would take part in the
        // merging.
        dm->UnloadCheck();
        openTable();
        for (const QString &q : c.quantities)
            add(1, q);
        ASSERT_EQ(dm->lineCount(), c.adets.size());
        for (int i = 0; i < c.adets.size(); ++i)
            EXPECT_DOUBLE_EQ(adet(i), c.adets[i]);
        // A typed quantity is used up by the product it was typed for. If it stayed, the next
        // touch would take it over.
        EXPECT_EQ(dm->quantityText(), "");
    }
}

// A touch may only be added to a line that is unsent, has no text and belongs to the same person.
// Each condition is broken in turn, and a new line must follow.
TEST_P(Lines, MergeSkipsLockedNotedAndOtherPersonLines)
{
    add(1);
    sendAll();
    add(1); // sent line: a new one
    ASSERT_EQ(dm->lineCount(), 2);
    dm->setCurrentLine(1);
    dm->setCurrentLineText("az tuzlu");
    add(1); // line with a text: a new one
    EXPECT_EQ(dm->lineCount(), 3);
    db->WriteSetting("Gorunum", "Kisi Butonları Acık", "1");
    dm->personTab = 4;
    // The first touch for person 4 starts a line, although an unsent line without text exists for
    // the same product. The second touch then merges into it, giving quantity 2.
    add(1);
    add(1);
    ASSERT_EQ(dm->lineCount(), 4);
    EXPECT_EQ(dm->line(3).integer("H"), 4);
    EXPECT_DOUBLE_EQ(adet(3), 2);
    // The four lines hold 1, 1, 1 and 2 pieces at 10 each, which makes 50.
    EXPECT_DOUBLE_EQ(dm->header().num("STOPLAM"), 50);
}

TEST_P(Lines, NewLineDefaultsAndCancellationText)
{
    // Moved to a known evening time, so that SAAT can be compared exactly with the clock.
    clock.set(QDateTime(QDate(2026, 12, 15), QTime(20, 15)));
    add(2, "-");
    const Record &l = dm->line(0);
    EXPECT_EQ(l.integer("FISCOUNTER"), dm->fisCounter());
    EXPECT_EQ(l.str("GARSONKODU"), "G1");
    EXPECT_EQ(l.integer("H"), 0);
    EXPECT_FALSE(l.flag("YAZ"));
    // A new line has null here and not false. The consolidation test below also finds its unsent
    // line with SIP IS NULL, so the difference matters to queries.
    EXPECT_TRUE(l.isNull("SIP"));
    EXPECT_EQ(l.dateTime("SAAT"), clock.now());
    EXPECT_EQ(l.str("GGRUP"), "YI");
    // Nobody typed this text: a negative quantity sets it. It is also the reason why a later touch
    // does not merge with such a line.
    EXPECT_EQ(l.str("ACIKLAMA"), "I P T A L");
    EXPECT_DOUBLE_EQ(dm->header().num("TOPLAM"), -25.5);
}

TEST_P(Lines, WrongDepartmentAndMissingProduct)
{
    // The check belongs to department 10 while the login is now in 20, so the product is refused
    // before any line is made.
    login.department = "20";
    add(1);
    EXPECT_EQ(pos(), QStringList{"Yanlış Departman !!!"});
    login.department = "10";
    ui.clear();
    add(99);
    EXPECT_EQ(pos(), QStringList{"Bu Ürün Kodu Bulunmamaktadır. Esc ile Vazgeçiniz."});
    EXPECT_EQ(dm->lineCount(), 0);
    // Table mode without a check adds nothing.
    dm->UnloadCheck();
    add(1);
    EXPECT_FALSE(dm->hasCheck());
}

TEST_P(Lines, UnitPriceRule)
{
    // The rates are stored for 15 December 2026, the program date in these tests; rates of another
    // day would not be used. KUR4 is the column taken by default, KUR3 serves the last step.
    run("INSERT INTO DOVIZISL (TARIH, KODU, KUR3, KUR4) VALUES (?, 'GBP', 40, 41), (?, 'CHF', 30, 31)",
        {QDateTime(QDate(2026, 12, 15), QTime(0, 0)), QDateTime(QDate(2026, 12, 15), QTime(0, 0))});
    product(10, "Viski", 12.345, "GBP");
    product(11, "Şarap", 20, "USD");
    product(12, "Bira", 3, "Euro");
    product(13, "Kahve", 4, "TL");
    product(14, "Çay", 2.5, "JPY"); // no rate: factor 1
    product(15, "Su", 1.115);
    run("INSERT INTO DOVIZISL (TARIH, KODU, KUR4) VALUES (?, 'USD', 30), (?, 'EURO', 35)",
        {QDateTime(QDate(2026, 12, 15), QTime(0, 0)), QDateTime(QDate(2026, 12, 15), QTime(0, 0))});
    // Reads the day's USD and EUR rates into memory, so it has to run after the rows are inserted.
    dm->KuruAl();
    EXPECT_DOUBLE_EQ(double(dm->usdRate()), 30);
    EXPECT_DOUBLE_EQ(double(dm->eurRate()), 35);

    // The list price is rounded before it is converted: 12.35 x 41 = 506.35, while converting
    // first would give 506.145. USD gives 20 x 30 = 600 and Euro 3 x 35 = 105, whatever the case
    // of the currency name. Lira and prices without a currency stay as they are.
    struct Case
    {
        qint64 stokId;
        double price;
    } cases[] = {
        {10, 506.35}, // round2(12.345) = 12.35 (the double is just above the half), × 41
        {11, 600},  {12, 105}, {13, 4}, {14, 2.5},
        {15, 1.11}, // the double nearest 1.115 is just below the half
    };
    for (const auto &c : cases) {
        add(c.stokId);
        EXPECT_DOUBLE_EQ(price(dm->currentLine()), c.price) << c.stokId;
    }
    // The configured rate column.
    db->WriteSetting("Adisyon", "Adisyon Doviz Kur Tipi", "KUR3");
    // Half a piece keeps the touch from merging into the earlier line, so a line with the new
    // price appears: 12.35 x 40 = 494.
    add(10, "0,5");
    EXPECT_DOUBLE_EQ(price(dm->currentLine()), 494);
}

TEST_P(Lines, DepartmentPricesCostPricesAndTheMaximum)
{
    db->WriteSetting("Fiyat", "Departmanlarda Farklı Fiyat Uygula", "1");
    run("INSERT INTO DOVIZISL (TARIH, KODU, KUR3, KUR4) VALUES (?, 'GBP', 40, 41)", {QDateTime(QDate(2026, 12, 15), QTime(0, 0))});
    // Three cases of a department price: plain 12, 2 in foreign currency, which becomes 2 x 41 =
    // 82, and 0, which counts as not set.
    run("INSERT INTO UFIYAT (STOKID, DEPART, FIYAT, DOVIZK) VALUES (1, '10', 12, ''), (2, '10', 2, 'GBP'), (3, '10', 0, '')");
    add(1);
    EXPECT_DOUBLE_EQ(price(0), 12);
    add(2);
    EXPECT_DOUBLE_EQ(price(1), 82); // the department currency uses KUR4
    add(3);
    EXPECT_DOUBLE_EQ(price(2), 5); // no department price: the list price
    // The button shows the department price in its own currency, before any conversion, although
    // the line itself was added at 82.
    EXPECT_EQ(productButtonPrice(*db, "10", 2, 25.5, "").text, "2 GBP");
    EXPECT_EQ(productButtonPrice(*db, "10", 3, 5, "").text, "0 TL");
    // Department 20 has no price row for the product, so the list price appears, written with a
    // decimal comma.
    EXPECT_EQ(productButtonPrice(*db, "20", 2, 25.5, "").text, "25,5 TL");

    // Not a sale: the cost price.
    db->WriteSetting("Fiyat", "Personel ve Ödenmezde Maliyet Uygula", "1");
    // Any type but SATIS is meant to show the cost price; PERSONEL is tried here, and product 1
    // then costs 2 in place of its department price of 12.
    dm->header().set("TUR", "PERSONEL");
    add(1, "0,5");
    EXPECT_DOUBLE_EQ(price(dm->currentLine()), 2);

    // Above the maximum: refused, nothing added.
    dm->header().set("TUR", "SATIS");
    // Above the limit of 1000. The test is made on the unit price before the line is added, so the
    // line count must not move.
    product(20, "Şampanya", 1500);
    const int before = dm->lineCount();
    add(20);
    EXPECT_EQ(pos(), QStringList{"Birim Fiyat Maximum Tutarı Aştı : 1000"});
    EXPECT_EQ(dm->lineCount(), before);
}

TEST_P(Lines, HappyHourHookReplacesTheListPrice)
{
    // The hook gets the product and its list price. An empty result means no special price for
    // this product, and the list price is kept.
    dm->happyHourPrice = [](qint64 id, double list) -> std::optional<double> {
        if (id == 1)
            return list / 2;
        return std::nullopt;
    };
    add(1);
    EXPECT_DOUBLE_EQ(price(0), 10); // the department does not apply happy hour
    db->WriteSetting("Urun", "10 Nolu Departmanda Happy Hour Uygula", "1");
    // The half piece forces a second line, since the first one keeps the price from before the
    // setting. The unit price is halved to 5, independent of the quantity.
    add(1, "0,5");
    EXPECT_DOUBLE_EQ(price(1), 5);
    EXPECT_TRUE(dm->line(1).flag("HHOUR"));
    add(2);
    // The department now applies happy hour, but the hook gave no price for product 2, so the line
    // must not be marked either.
    EXPECT_FALSE(dm->line(2).flag("HHOUR"));
}

TEST_P(Lines, Barcodes)
{
    run("UPDATE STOK SET BARKOD = '8690001' WHERE STOKID = 1");
    run("UPDATE STOK SET BARKOD3 = '8690002' WHERE STOKID = 2");
    // Product 3 gets in BARKOD2 the same code that product 2 has in BARKOD3. All barcode columns
    // are searched, so this code is ambiguous on purpose.
    run("UPDATE STOK SET BARKOD2 = '8690002' WHERE STOKID = 3");
    run("UPDATE STOK SET BARKOD4 = '5550003' WHERE STOKID = 3");
    db->WriteSetting("Barkod", "10 Departmaninda Barkod Sistemi Devrede", "1");
    db->WriteSetting("Barkod", "10 Departmaninda Barkod Baslangic Kodu", "27");
    db->WriteSetting("Barkod", "10 Departmaninda Adetli Barkod Baslangic Kodu", "555");
    run("UPDATE STOK SET BARKOD = '2700011' WHERE STOKID = 2");

    EXPECT_TRUE(dm->AddBarcode("8690001"));
    EXPECT_TRUE(dm->AddBarcode("8690001")); // always a new line
    EXPECT_EQ(dm->lineCount(), 2);
    EXPECT_EQ(dm->line(1).str("BARKOD"), "8690001");
    // A code that begins with 27 carries a weight. The first seven characters, 2700011, find
    // product 2, the next five, 00500, are thousandths and give 0.5, and the last character is not
    // used.
    EXPECT_TRUE(dm->AddBarcode("270001100500X"));
    EXPECT_DOUBLE_EQ(adet(2), 0.5);
    EXPECT_EQ(dm->line(2).integer("STOKID"), 2);
    // The first seven characters, 5550003, find product 3 through BARKOD4. The digits 123 behind
    // them do not become the quantity: the sum below counts the product once, at 5.
    EXPECT_TRUE(dm->AddBarcode("5550003123"));
    EXPECT_EQ(dm->line(3).integer("STOKID"), 3);
    EXPECT_DOUBLE_EQ(dm->header().num("STOPLAM"), 2 * 10 + 0.5 * 25.5 + 5);

    EXPECT_FALSE(dm->AddBarcode(""));
    // Typed before a code that is not found. The quantity must be cleared even so, or the next
    // product would be added three times.
    dm->setQuantityText("3");
    EXPECT_FALSE(dm->AddBarcode("0000000"));
    EXPECT_EQ(dm->quantityText(), "");
    // Two products share this code, so none is picked and the user is told to check the
    // definition.
    EXPECT_FALSE(dm->AddBarcode("8690002"));
    EXPECT_EQ(pos(), (QStringList{"Barkod Bu Departmanda Tanimli Değil...",
                                  "Bu barkod birden fazla ürün için  tanımlı.Kontrol ediniz.."}));

    // The BARKOD table instead of the product's columns; unknown barcodes get defined.
    db->WriteSetting("Adisyon", "Urun Barkodu Icin BARKOD Tablosunu Kullan", "1");
    db->WriteSetting("Adisyon", "Barkod Tanimlama Aktif", "1");
    dm->setCurrentLine(0);
    ui.answers << true;
    // False although the barcode was defined: the scan only stored the code and added no line.
    // Scanning it again adds the product.
    EXPECT_FALSE(dm->AddBarcode("9990001"));
    EXPECT_EQ(ui.texts("confirm"), QStringList{"Çorba nın Barkodu <9990001> Olarak Tanımlansın mı?"});
    EXPECT_EQ(count("SELECT STOKID FROM BARKOD WHERE BARKOD = '9990001'"), 1);
    EXPECT_TRUE(dm->AddBarcode("9990001"));
    EXPECT_EQ(dm->line(dm->currentLine()).integer("STOKID"), 1);

    ui.clear();
    EXPECT_FALSE(dm->DefineBarcode(""));
    // With no current line there is no product to tie the code to. The empty code is refused
    // first, with its own text.
    dm->setCurrentLine(-1);
    EXPECT_FALSE(dm->DefineBarcode("1"));
    EXPECT_EQ(pos(), (QStringList{"Önce Ürünün Barkodunu Yazınız", "Barkodun Tanımlanacağı Ürünü Seçiniz"}));
}

TEST_P(Lines, DeleteIncreaseDecrease)
{
    add(1);
    add(2);
    dm->setCurrentLine(0);
    // Works on an unsent line, which is changed in place: up to 2, down to 0, and no further, so a
    // plain decrease cannot turn a sale into a negative line.
    EXPECT_TRUE(dm->IncreaseLine());
    EXPECT_DOUBLE_EQ(adet(0), 2);
    EXPECT_TRUE(dm->DecreaseLine());
    EXPECT_TRUE(dm->DecreaseLine());
    EXPECT_DOUBLE_EQ(adet(0), 0); // a line can reach 0 and stays
    EXPECT_FALSE(dm->DecreaseLine());
    EXPECT_DOUBLE_EQ(adet(0), 0);
    EXPECT_TRUE(dm->DeleteLine());
    EXPECT_EQ(dm->lineCount(), 1);
    EXPECT_DOUBLE_EQ(dm->header().num("TOPLAM"), 25.5);

    // Locked lines: decrease refuses, increase asks and adds a new line.
    sendAll();
    dm->setCurrentLine(0);
    EXPECT_FALSE(dm->DecreaseLine());
    EXPECT_EQ(pos(), QStringList{"Siparişi Verilmiş Silinemez, -  Giriniz "});
    ui.answers << true;
    // The sent line keeps its quantity of 1. The extra piece gets a line of its own at the same
    // price, which can then be sent to the kitchen separately.
    EXPECT_TRUE(dm->IncreaseLine());
    EXPECT_EQ(ui.texts("pos?"),
              QStringList{"Siparişi Gönderilmiş Yada Adisyonu Yazılmış Satır Değiştirilemez,\rKöfte Yeni Eklensin mi ?"});
    ASSERT_EQ(dm->lineCount(), 2);
    EXPECT_DOUBLE_EQ(adet(0), 1);
    EXPECT_DOUBLE_EQ(adet(1), 1);
    EXPECT_DOUBLE_EQ(price(1), 25.5);
    EXPECT_DOUBLE_EQ(dm->header().num("TOPLAM"), 51);
    // A locked line needs the right before the cancel dialog opens.
    dm->setCurrentLine(0);
    rights.denied << "SATIR IADE IPTAL";
    EXPECT_FALSE(dm->DeleteLine());
    EXPECT_TRUE(dialogs.opened.isEmpty());
}

TEST_P(Lines, CancelAndWasteOfASentLine)
{
    // With this setting the cancel dialog is given the list of reasons, which is checked below.
    db->WriteSetting("Adisyon", "Zayii ve Iptalde Sebep Girilebilsin", "1");
    add(1, "3");
    add(2);
    sendAll();
    dm->setCurrentLine(0);
    // Queues the user's choice in the dialog: the kind, the quantity and the reason.
    dialogs.cancels.push_back({LineCancelKind::Iptal, 2, "MÜŞTERİ KALKTI"});
    EXPECT_TRUE(dm->DeleteLine());
    EXPECT_EQ(dialogs.reasonsShown, (QStringList{"SİPARİŞ İPTALİ", "MÜŞTERİ KALKTI", "YANLIŞ ÜRÜN SİPARİŞİ"}));
    ASSERT_EQ(dm->lineCount(), 3);
    // The sent line stays and the cancelled pieces become a negative line at the same price, so
    // what the kitchen received remains visible. The subtotal is 30 + 25.5 - 20 = 35.5.
    EXPECT_DOUBLE_EQ(adet(2), -2);
    EXPECT_DOUBLE_EQ(price(2), 10);
    EXPECT_EQ(dm->line(2).str("ACIKLAMA"), "MÜŞTERİ KALKTI");
    EXPECT_DOUBLE_EQ(dm->header().num("STOPLAM"), 35.5);

    dm->setCurrentLine(1);
    dialogs.cancels.push_back({LineCancelKind::Zayii, 1, ""});
    // Waste makes two lines: -1 at the old price takes the amount off, and +1 at price 0, marked
    // ZAYII, records the lost piece. The subtotal falls from 35.5 to 10. The empty reason becomes
    // the standard cancel text.
    EXPECT_TRUE(dm->DeleteLine());
    ASSERT_EQ(dm->lineCount(), 5);
    EXPECT_DOUBLE_EQ(adet(3), -1);
    EXPECT_EQ(dm->line(3).str("ACIKLAMA"), "I P T A L");
    EXPECT_DOUBLE_EQ(adet(4), 1);
    EXPECT_DOUBLE_EQ(price(4), 0);
    EXPECT_TRUE(dm->line(4).flag("ZAYII"));
    EXPECT_DOUBLE_EQ(dm->header().num("STOPLAM"), 10);

    // Once the product's lines sum to 0, a further cancel is refused.
    sendAll();
    dm->setCurrentLine(0);
    dialogs.cancels.push_back({LineCancelKind::Iptal, 1, ""});
    // Product 1 had 3 pieces and 2 were cancelled, so this takes the last one and brings the sum
    // to 0.
    EXPECT_TRUE(dm->DeleteLine());
    ui.clear();
    dm->setCurrentLine(0);
    dialogs.cancels.push_back({LineCancelKind::Iptal, 1, ""});
    EXPECT_FALSE(dm->DeleteLine());
    EXPECT_EQ(pos(), QStringList{"Satır Daha Önce İptal Edilmiş"});
    // A waste line refuses any further operation.
    dm->setCurrentLine(4);
    ui.clear();
    EXPECT_FALSE(dm->DeleteLine());
    EXPECT_EQ(pos(), QStringList{"Zayii Yapılan Satırda İşlem Yapılamaz."});
}

TEST_P(Lines, CancelDialogQuantityRules)
{
    // Here value is what the quantity field holds and lineQty what the line has. A typed 5 of 3,
    // or a 0, becomes 3. The up key stops at the line's quantity and the down key at 1, both with
    // a message, while a typed value is corrected silently.
    struct Case
    {
        const char *op;
        double value, lineQty, result;
        const char *message;
    } cases[] = {
        {"typed", 5, 3, 3, ""},       {"typed", 0, 3, 3, ""},        {"typed", 2, 3, 2, ""},
        {"up", 2, 3, 3, ""},          {"up", 3, 3, 3, "Iade Adedi Ürün Adedinden Fazla Olamaz"},
        {"down", 2, 3, 1, ""},        {"down", 1, 3, 1, "Iade Adedi Eksi Olamaz"},
    };
    for (const auto &c : cases) {
        ui.clear();
        const QString op = QString::fromLatin1(c.op);
        const double r = op == "typed" ? dm->cancelQuantityTyped(c.value, c.lineQty)
            : op == "up"               ? dm->cancelQuantityIncrease(c.value, c.lineQty)
                                       : dm->cancelQuantityDecrease(c.value);
        EXPECT_DOUBLE_EQ(r, c.result) << c.op << c.value;
        // The first character of the message tells whether one is expected; an empty text means
        // that nothing may be shown.
        EXPECT_EQ(pos(), *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList());
    }
}

TEST_P(Lines, ReasonsFileIsReadOrCreated)
{
    const QString path = db->homePath("OPT/AdisyonSatirSilSebep.txt");
    // Removed first, so that the call has to fall back on its three built-in reasons and write the
    // file itself.
    QFile::remove(path);
    EXPECT_EQ(dm->lineCancelReasons().size(), 3);
    EXPECT_TRUE(QFile::exists(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The empty line in the middle must be skipped and not offered as a reason without text.
    f.write("SOĞUK GELDİ\n\nGEÇ GELDİ\n");
    // Closing writes out the buffer of QFile. Otherwise the next read could find the file still
    // empty.
    f.close();
    EXPECT_EQ(dm->lineCancelReasons(), (QStringList{"SOĞUK GELDİ", "GEÇ GELDİ"}));
}

TEST_P(Lines, ReturnsAskTheQuantity)
{
    add(2, "2");
    dm->setCurrentLine(0);
    // The dialog comes back after each bad entry until one is accepted: nothing typed, not a
    // number, too large a number, more than the 2 pieces on the line, and at last 1.5. The third
    // entry gets the same text as the second.
    dialogs.typed = QStringList{"", "abc", "9999", "3", "1,5"};
    EXPECT_TRUE(dm->ReturnLine());
    EXPECT_EQ(rights.passwords, QStringList{"İade İşlemi"});
    EXPECT_EQ(pos(), (QStringList{"Iade Adedini Giriniz", "Iade Adedini Rakam Olarak Giriniz",
                                  "Iade Adedini Rakam Olarak Giriniz", "Iade Adedi Ürün Adedinden Fazla Olamaz"}));
    ASSERT_EQ(dm->lineCount(), 2);
    EXPECT_DOUBLE_EQ(adet(1), -1.5);
    EXPECT_DOUBLE_EQ(price(1), 25.5);
    EXPECT_EQ(dm->line(1).str("ACIKLAMA"), "I P T A L");
    // Two pieces minus one and a half leave half a piece: 51 - 38.25 = 12.75.
    EXPECT_DOUBLE_EQ(dm->header().num("TOPLAM"), 12.75);

    // The return log copies unsent negative lines.
    dm->IadeleriLogla();
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSIADE WHERE ADET = -1.5 AND STOKID = 2"), 1);

    // Wrong password or no right: no dialog.
    dialogs.opened.clear();
    // The password and the right are both asked for before the quantity, so the list of opened
    // dialogs stays empty.
    rights.wrongPassword << "İade İşlemi";
    EXPECT_FALSE(dm->ReturnLine());
    rights.denied << "URUNIADE";
    EXPECT_FALSE(dm->ReturnLine());
    EXPECT_TRUE(dialogs.opened.isEmpty());
}

TEST_P(Lines, ComplimentaryLines)
{
    db->WriteSetting("Happy Hour", "RESTORAN Happy Hour Saatleri", "18:00-20:00");
    add(1, "3");
    add(2);
    dm->setCurrentLine(0);
    // One second before the window opens. The refusal comes before the question about the price,
    // so no answer is queued.
    clock.set(QDateTime(QDate(2026, 12, 15), QTime(17, 59, 59)));
    EXPECT_FALSE(dm->ComplimentarySplit());
    EXPECT_EQ(pos(), QStringList{"Happy Hour Saatleri Değil !"});

    clock.set(QDateTime(QDate(2026, 12, 15), QTime(19, 0)));
    ui.clear();
    ui.answers << true;
    // Of the three pieces, 4 are too many and -1 is negative; 1 is taken. The line keeps 2 pieces
    // and a free line with 1 is added.
    dialogs.typed = QStringList{"4", "-1", "1"};
    EXPECT_TRUE(dm->ComplimentarySplit());
    EXPECT_EQ(pos(), (QStringList{"Bu ürünün fiyatı sıfırlanacaktır, Emin misiniz ? ", "İkram Edilecek Adet Toplam Adetten Fazla Olamaz!", "Negatif İkram Yapılamaz"}));
    ASSERT_EQ(dm->lineCount(), 3);
    EXPECT_DOUBLE_EQ(adet(0), 2);
    EXPECT_DOUBLE_EQ(adet(2), 1);
    EXPECT_DOUBLE_EQ(price(2), 0);
    EXPECT_EQ(dm->line(2).str("ACIKLAMA"), "IKRAM");
    // The free piece was split off an existing line, so it starts as sent and printed and is not
    // ordered a second time.
    EXPECT_TRUE(dm->line(2).flag("SIP"));
    EXPECT_TRUE(dm->line(2).flag("YAZ"));
    EXPECT_DOUBLE_EQ(dm->header().num("STOPLAM"), 45.5);

    // One piece: the whole line without a quantity dialog.
    dm->setCurrentLine(1);
    ui.answers << true;
    dialogs.opened.clear();
    EXPECT_TRUE(dm->ComplimentarySplit());
    EXPECT_TRUE(dialogs.opened.isEmpty());
    EXPECT_DOUBLE_EQ(price(1), 0);
    EXPECT_EQ(dm->line(1).str("ACIKLAMA"), "IKRAM");
    ui.clear();
    // The current line is the one just made free, and a line that is already complimentary is
    // refused.
    EXPECT_FALSE(dm->ComplimentarySplit());
    EXPECT_EQ(pos(), QStringList{"Bu Ürün İkram Edilemez!"});
    rights.wrongPassword << "Adisyon Ikram Sifresi";
    dm->setCurrentLine(0);
    EXPECT_FALSE(dm->ComplimentarySplit());
    EXPECT_DOUBLE_EQ(price(0), 10);
}

TEST_P(Lines, PrintedLinesRefuseInPlaceChanges)
{
    add(1);
    ASSERT_TRUE(dm->SaveCheck());
    // The mark is set with SQL behind the loaded check, so the check has to be loaded again before
    // its line counts as printed.
    run("UPDATE ADSSATIR SET YAZ = 1 WHERE FISCOUNTER = ?", {dm->fisCounter()});
    ASSERT_TRUE(dm->LoadCheck("5"));
    dm->setCurrentLine(0);
    // The question comes before the test for a printed line, so an answer is needed even where the
    // change is refused.
    ui.answers << true;
    EXPECT_FALSE(dm->ComplimentaryLine());
    EXPECT_EQ(pos(), (QStringList{"Bu ürünün fiyatı sıfırlanacaktır, Emin misiniz ? ",
                                  "Yazılmış Adisyonda Satır Değiştirilemez."}));
    EXPECT_DOUBLE_EQ(price(0), 10);
    // This setting lifts the lock on printed lines; the line is then made free in place and not
    // split.
    db->WriteSetting("Adisyon", "Siparisi Verilen Urunun Fiyati Degisebilsin", "1");
    ui.answers << true;
    EXPECT_TRUE(dm->ComplimentaryLine());
    EXPECT_DOUBLE_EQ(price(0), 0);
    rights.denied << "URUN IKRAM";
    EXPECT_FALSE(dm->ComplimentaryLine());
}

TEST_P(Lines, PriceChange)
{
    add(1);
    dm->setCurrentLine(0);
    // Text and a negative number get the same message, a price over the limit of 1000 another. The
    // dialog comes back each time until 12.75 is accepted, typed with a comma.
    dialogs.typed = QStringList{"x", "-1", "2000", "12,75"};
    EXPECT_TRUE(dm->ChangePrice());
    EXPECT_EQ(pos(), (QStringList{"Hatalı Fiyat Girildi ; Lütfen Düzeltiniz", "Hatalı Fiyat Girildi ; Lütfen Düzeltiniz",
                                  "Birim Fiyat Maximum Tutarı Aştı : 1000"}));
    EXPECT_DOUBLE_EQ(price(0), 12.75);
    EXPECT_DOUBLE_EQ(dm->header().num("TOPLAM"), 12.75);

    // From now on only products whose OZELKOD1 is DEGISENFIYAT may change price. Product 1 is not
    // marked yet, so it is refused before a price is asked for.
    db->WriteSetting("Adisyon", "Urunlerde Sadece Ozelkod1 DEGISENFIYAT olanlar Degissin", "1");
    ui.clear();
    EXPECT_FALSE(dm->ChangePrice());
    EXPECT_EQ(pos(), QStringList{"Ürünün Fiyatı Değiştirilemez!"});
    // A product marked for changing prices may still be changed.
    run("UPDATE STOK SET OZELKOD1 = 'DEGISENFIYAT' WHERE STOKID = 1");
    ui.clear();
    dialogs.typed = QStringList{"9"};
    EXPECT_TRUE(dm->ChangePrice());
    EXPECT_TRUE(pos().isEmpty());
    EXPECT_DOUBLE_EQ(price(0), 9);
    rights.denied << "FIYAT DEGISTIR";
    ui.clear();
    EXPECT_FALSE(dm->ChangePrice());
    EXPECT_TRUE(pos().isEmpty());
}

TEST_P(Lines, ExtraRequests)
{
    run("INSERT INTO OZELLIK (STOKID, ADI, FIYATI) VALUES (2, 'Peynirli', 3), (2, 'Soğansız', 0)");
    // Makes a request mandatory for product 2, so that adding it opens the dialog by itself.
    run("UPDATE STOK SET ACKZORUNLU = 1 WHERE STOKID = 2");
    bool mayCloseEmpty = true;
    // Plays the user inside the dialog. The failing ASSERT would leave only this function;
    // mayCloseEmpty would then still be true and the test below would report it.
    dialogs.extra = [&](TFDM &d) {
        const auto list = d.extraRequestsOfCurrentProduct();
        ASSERT_EQ(list.size(), 2);
        // Asked before the first request is added, because the answer is wanted for a line that
        // has none yet.
        mayCloseEmpty = d.extraRequestsMayClose();
        d.extraAdd(list[0]);
        d.extraAdd(list[1]);
        d.extraRemove(list[1]);
    };
    add(2); // the mandatory request opens the dialog
    EXPECT_FALSE(mayCloseEmpty);
    EXPECT_EQ(dialogs.opened, QStringList{"Ek"});
    // The text grows with each action: removing a request appends its name with a minus and does
    // not erase the earlier plus. Only the first request costs something, so the price is 25.5 + 3
    // = 28.5.
    EXPECT_EQ(dm->line(0).str("ACIKLAMA"), " +Peynirli +Soğansız -Soğansız");
    EXPECT_DOUBLE_EQ(price(0), 28.5);
    EXPECT_DOUBLE_EQ(dm->header().num("TOPLAM"), 28.5);

    ui.answers << true;
    EXPECT_TRUE(dm->extraReset());
    EXPECT_EQ(ui.texts("confirm"), QStringList{"Tüm Özellikler Sıfırlanacak ?"});
    EXPECT_EQ(dm->line(0).str("ACIKLAMA"), "");
    EXPECT_DOUBLE_EQ(price(0), 28.5); // the price stays
    dm->setCurrentLineText("Acılı");
    // The line's text becomes a request of product 2 with price 0, ready to be chosen for later
    // orders.
    EXPECT_TRUE(dm->storeTextAsExtraRequest());
    EXPECT_EQ(count("SELECT COUNT(*) FROM OZELLIK WHERE STOKID = 2 AND ADI = 'Acılı' AND FIYATI = 0"), 1);
}

TEST_P(Lines, FastModeWasteZeroesTheLine)
{
    login.tableMode = false;
    // The table check from SetUp is put away, so that the next product opens the personal check of
    // fast mode.
    dm->UnloadCheck();
    add(2, "2");
    dm->setCurrentLine(0);
    ui.answers << true;
    // The whole line is wasted after one question, without a quantity dialog. A line of -2 cancels
    // the amount and a line of 2 at price 0 records the waste, so the total is 0.
    EXPECT_TRUE(dm->WasteFastMode());
    EXPECT_EQ(ui.texts("pos?"), QStringList{"Ürün Zayii Olacak. Emin misiniz?"});
    ASSERT_EQ(dm->lineCount(), 3);
    EXPECT_DOUBLE_EQ(adet(1), -2);
    EXPECT_DOUBLE_EQ(adet(2), 2);
    EXPECT_TRUE(dm->line(2).flag("ZAYII"));
    EXPECT_DOUBLE_EQ(dm->header().num("TOPLAM"), 0);
}

TEST_P(Lines, SentMarkAndConsolidation)
{
    add(1);
    add(1, "0,5");
    add(1, "0,5");
    add(2);
    dm->setCurrentLine(3);
    EXPECT_TRUE(dm->MarkLineSent());
    EXPECT_TRUE(dm->line(3).flag("SIP"));
    db->WriteSetting("Gorunum", "Adisyon Ara Toplam Yaz Aktif", "1");
    dm->WriteCheckNote("not 1");
    dm->WriteCheckNote("not 2");
    // Lines of one product are joined over sent state and fractions: 1 + 0.5 + 0.5 = 2 for product
    // 1, next to 1 for product 2. Both remaining rows end up marked as sent and printed.
    dm->ConsolidateLines();
    ASSERT_EQ(dm->lineCount(), 2);
    // Summed because the order of the joined lines is not promised; the quantity of product 1 is
    // checked by its STOKID below.
    EXPECT_DOUBLE_EQ(adet(0) + adet(1), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSSATIR WHERE STOKID = 1"), 1);
    EXPECT_DOUBLE_EQ(db->value("SELECT ADET FROM ADSSATIR WHERE STOKID = 1").toDouble(), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSSATIR WHERE YAZ = 1 AND SIP = 1"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSSATIR WHERE STOKID = -1"), 2); // notes are kept apart

    // Only unprinted sent lines: unsent lines stay as they are.
    dm->UnloadCheck();
    openTable("6");
    // In this mode the sent pieces 1 and 0.5 are joined to 1.5, while the half piece added after
    // sending keeps its own row, so it can still be ordered.
    db->WriteSetting("Adisyon", "Sadece Yazilmayanlari Birlestir", "1");
    add(3);
    add(3, "0,5");
    sendAll();
    add(3, "0,5");
    dm->ConsolidateLines();
    EXPECT_EQ(dm->lineCount(), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSSATIR WHERE STOKID = 3 AND SIP = 1 AND ADET = 1.5"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSSATIR WHERE STOKID = 3 AND SIP IS NULL AND ADET = 0.5"), 1);

    // Sent notes are no lines to merge either: each keeps its text.
    dm->WriteCheckNote("not 3");
    dm->WriteCheckNote("not 4");
    add(3);
    sendAll();
    dm->ConsolidateLines();
    // Limited to this check, because the notes of the first check are still in the table.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSSATIR WHERE STOKID = -1 AND FISCOUNTER = ?",
                    {dm->fisCounter()}),
              2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSSATIR WHERE STOKID = 3 AND FISCOUNTER = ?",
                    {dm->fisCounter()}),
              1);
    // Once everything is sent, 1.5 + 0.5 + 1 become one row of 3.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSSATIR WHERE STOKID = 3 AND ADET = 3"), 1);
}

TEST_P(Lines, PrintTimeTotalsAndRates)
{
    product(30, "Kola", 4, "", "2");
    run("INSERT INTO GELIRGRUP (KODU, ADI, KDV, SUBEID) VALUES ('YI', 'Yiyecek', 8, 1)");
    add(1, "2");   // food 20
    add(30, "5");  // drink 20
    // The discount of 10 percent is spread over the groups: food and drink go from 20 to 18 each,
    // which leaves 36 in all.
    dm->setIndOran(10);
    ASSERT_TRUE(dm->SaveCheck());
    dm->PrintTimeTotals(false);
    EXPECT_DOUBLE_EQ(dm->header().num("YTOPLAM"), 18);
    EXPECT_DOUBLE_EQ(dm->header().num("ITOPLAM"), 18);
    EXPECT_NEAR(dm->header().num("DTOPLAM"), 0, 1e-9);
    // The prices include the 8 percent tax, so the net amount is 36 / 1.08, about 33.33, and the
    // tax is the rest, about 2.67.
    EXPECT_NEAR(dm->header().num("MATRAH"), 36.0 / 1.08, 1e-9);
    EXPECT_NEAR(dm->header().num("KDV"), 36 - 36.0 / 1.08, 1e-9);
    EXPECT_EQ(dm->header().str("FYAZIYLA"), "OtuzAltıTL-KR");
    EXPECT_EQ(dm->header().integer("FISNO"), 0);

    // No rate for the day: the USD total equals the total.
    dm->KuruAl();
    EXPECT_DOUBLE_EQ(dm->usdTotal(), 36);
    db->WriteSetting("Adison", "Adisyon Kuru Gunluk/Ayın1/Konfig (0,1,2)", "2");
    db->WriteSetting("Adison", "Adisyon Euro Kuru", "abc");
    // The rates are kept in memory, so changed settings take effect only after this call. The test
    // stores no USD rate and gets 1.5; the unreadable Euro rate gives 2. The USD total is then 36
    // / 1.5 = 24.
    dm->KuruAl();
    EXPECT_DOUBLE_EQ(double(dm->usdRate()), 1.5);
    EXPECT_DOUBLE_EQ(double(dm->eurRate()), 2);
    EXPECT_DOUBLE_EQ(dm->usdTotal(), 24);
    run("INSERT INTO DOVIZISL (TARIH, KODU, KUR3) VALUES (?, 'GBP', 40)", {QDateTime(QDate(2026, 12, 15), QTime(0, 0))});
    // No column is named and KUR3 is read. It is the only one filled in this row, so 40 proves the
    // choice. The next call shows that currency and column ignore case.
    EXPECT_DOUBLE_EQ(dm->ExchangeRate("GBP", "", QDate(2026, 12, 15)), 40);
    EXPECT_DOUBLE_EQ(dm->ExchangeRate("gbp", "kur3", QDate(2026, 12, 15)), 40);
    // One day earlier there is no row. The result is the neutral factor 1 and not a rate from a
    // neighbouring day.
    EXPECT_DOUBLE_EQ(dm->ExchangeRate("GBP", "KUR3", QDate(2026, 12, 14)), 1);
    EXPECT_DOUBLE_EQ(dm->ExchangeRate("GBP", "KUR4", QDate(2026, 12, 15)), 1); // null rate
    // A text that is no rate column is treated like an empty one, so KUR3 is read again.
    EXPECT_DOUBLE_EQ(dm->ExchangeRate("GBP", "FIYAT; DROP TABLE STOK", QDate(2026, 12, 15)), 40);
    EXPECT_DOUBLE_EQ(dm->ExchangeRate("", "KUR3", QDate(2026, 12, 15)), 1);

    // A check without lines keeps its print-time values.
    dm->UnloadCheck();
    openTable("6");
    // A value that no calculation would give for an empty check, so it shows whether the
    // print-time step wrote to the header.
    dm->header().set("YTOPLAM", 7.0);
    dm->PrintTimeTotals(false);
    EXPECT_DOUBLE_EQ(dm->header().num("YTOPLAM"), 7);
}

// Instantiates the suite; without it GoogleTest would run none of the tests above.
ZADU_DB_TEST_SUITE(Lines);
