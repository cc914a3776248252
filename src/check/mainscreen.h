#pragma once

// The main screen's data and rules apart from its widgets: the settings that shape the
// screen, the department settings (DepAyarlari), the product groups and products of the
// menu page (MenuGoster), the waiters of the waiter page (GarsonGoster), the department
// strip and the page logic.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace zadu {

class Gateway;
class Rows;
struct Session;

// The settings read when the program starts and whenever the department changes.
struct ScreenSettings
{
    bool departmentStrip = false;  // ("Gorunum", "Hizli Dept Degisim Aktif")
    bool letterSearch = true;      // ("Gorunum", "Urun Harf Ile Arama")
    bool personTabs = false;       // ("Gorunum", "Kisi Butonları Acık")
    bool listEntry = false;        // ("Gorunum", "Listeden Giris Aktif")
    int lineFontSize = 0;          // ("Gorunum", "Adisyon Satirlari Font Size"); 0 = the grid's own
    int leftWidth = 280;           // ("Gorunum", "Ana Ekran Adisyon Genislik")
    int integrationMode = 1;       // 0 hotel, 1 restaurant, 2 members
    bool barcodePanel = false;     // ("Görünüm", "Barkod Paneli Aktif")
    bool printAndLeave = false;    // ("Adisyon", "Adisyonu Yazdirip Masaya Birak"), per department when asked
    bool adisyonKey = true;        // ("Gorunum", "Adisyon Tusu Gorunsun")
    int groupGridHeight = 300;     // ("Menu", "Alt Menu Toplam Yüksekliği")
    int groupFrameHeight = 300;    // ("Menu", "Menu Grubu Toplam Yukseklik")
    int groupColumns = 5, groupRows = 5, productColumns = 5, productRows = 5;
    int letterTabHeight = 65;      // ("Gorunum", "UrunArama Tusları Alanının Yukseligi ")
    int menuFontSize = 9;          // ("Menu", "Menu Font Büyüklüğü")
    bool fisliBox = false;         // ("Gorunum", "Fisli Sistem Devrede")
    bool decimalKey = true;        // ("Gorunum", "Kusurat Tusu Aktif")
    QString decimalKeyText = QStringLiteral(".");
    QString adisyonCaption = QStringLiteral("&Adisyon");
    QString araHesapCaption = QStringLiteral("&Sipariş");
    QString odemeAlCaption = QStringLiteral("&Kapat");
    bool opsiyon2 = false;         // ("Gorunum", "Opsiyon2 Formu Kullan")
    bool hidePackageAndReturn = false; // ("Gorunum", "Paket ve Iade Gorunmesin")
    bool mars = false;             // ("Gorunum", "Mars Komutu Devrede")
    bool lineDiscountColumn = false; // ("Gorunum", "Satir Indirim Orani Gorunsun")
    bool lineAmountColumn = false;   // ("Gorunum", "Satir Tutar Gorunsun")
    bool oneAndHalfKey = false;      // ("Gorunum", "1,5 Butonu Aktif")
    bool discountPanel = false;      // ("Gorunum", "Indirim ve Servis Devrede")
    bool barcodeDefine = false;      // ("Adisyon", "Barkod Tanimlama Aktif")
    bool priceEditable = false;      // ("Adisyon", dept + " Nolu Departmanda Urun Fiyati Elle Girilebilsin")
    bool pageTabs = false;           // ("Gorunum", "Salon Menu Garson Tabini Goster")
    bool cashPanel = false;          // ("Sistem", "Cash Adisyon Paneli Aktif")
    bool personsEditable = false;    // ("Gorunum", "Adisyon Ekraninda Kisi Alani Elle Degistirilebilsin")
    bool lineDiscountKey = false;    // terminal ("Gorunum", "Adisyon Ekraninda Satir Indirimi Tusu Aktif")
    bool callerId = false;           // ("CallerID", "Caller ID Aktif")
    bool picturesFromFiles = false;  // ("Gorunum", "Masa Resimlerini Dosyadan Oku")
    bool largePictures = true;       // ("Icons", "Masa Resimleri Büyük / Küçük (1/0)")
    int productStep = 30;            // ("MenuM", "Ileri Geri Tusu Urun Sayısı")
    int groupStep = 30;              // ("MenuG", "Ileri Geri Tusu Urun Sayısı")
};

// A whole number from a setting; def when it is not one.
int settingNumber(const QString &text, int def);

// Reads every screen setting for the department (code without spaces).
ScreenSettings readScreenSettings(Gateway &db, const QString &department);

struct MenuGroup
{
    QString code; // "-99" quick list, "-98" all, else STOKGRUP.KODU
    QString name;
};
inline const char *kQuickListCode = "-99";
inline const char *kAllCode = "-98";

struct MenuProduct
{
    qint64 stokId = 0;
    QString code;
    QString name;
    double price = 0;       // FIYAT
    QString priceText;      // FIYATDOVIZ
    bool extraRequired = false; // ACKZORUNLU = 1
};

struct WaiterEntry
{
    QString code;
    QString name;
};

struct DepartmentEntry
{
    QString code;
    QString name;
};

// The type tabs "Hepsi", "Yiyec.", "İçecek", "Diğer": 0 = no filter, else POSTURU 1..3.
class MainScreenLogic
{
public:
    MainScreenLogic(Gateway &db, Session &login);

    // DepAyarlari. False when the department code is empty after removing spaces (the
    // touch login must be shown). Sets the table mode of the login values, reads the
    // settings, the product groups for the type tab and the halls.
    bool DepAyarlari(int typeTab);
    const ScreenSettings &settings() const { return settings_; }
    const QList<MenuGroup> &groups() const { return groups_; }
    QString cashAccount() const { return cashAccount_; }
    QString defaultRoom() const { return defaultRoom_; }

    // "&Sipariş" in table mode only; "&Adisyon" in table mode without print-and-leave and
    // when the key is switched on.
    bool siparisVisible() const;
    bool adisyonVisible() const;

    // The product groups of the menu page for a type tab.
    QList<MenuGroup> readGroups(int typeTab);
    // MenuGoster's product list for a group and type tab. The product stamp read with
    // it goes to productStampRead (the check's product cache, productcache.h).
    QList<MenuProduct> products(const QString &groupCode, int typeTab);
    std::function<void(const QVariant &)> productStampRead;
    // The product (TURU 'Mamul') whose code is typed, compared without case.
    std::optional<qint64> productIdByCode(const QString &code);
    // The first product whose name begins with text (without case); -1 when none.
    static int findByPrefix(const QList<MenuProduct> &list, const QString &text);

    // GarsonGoster. message is set when the department filter found no one.
    QList<WaiterEntry> waiters(QString *message = nullptr);
    // May the waiter with these department codes work in the current department?
    bool mayWorkHere(const QString &depCodes) const;

    // The department strip: the departments this terminal may work for, by name.
    QList<DepartmentEntry> departmentStrip();
    // Makes a strip department current (code, name).
    void chooseDepartment(const DepartmentEntry &d);

    // "Gelir Grubu Tanımsız Urunler Var Adet :" + count + " " + names, or empty.
    QString undefinedIncomeGroupWarning();

private:
    QString productFilter(int typeTab, QVariantList &params, const QString &alias);
    // The group or product list. When it cannot be opened (a column the list reads is
    // missing from an older STOK or STOKGRUP), the tables get the missing columns
    // (AlterTable) and the list is opened once more; only that second failure is
    // reported. Null when it still fails.
    std::unique_ptr<Rows> openMenuList(const QString &sql, const QVariantList &params);

    Gateway &db_;
    Session &login_;
    ScreenSettings settings_;
    QList<MenuGroup> groups_;
    QString cashAccount_, defaultRoom_;
};

} // namespace zadu
