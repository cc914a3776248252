/*
 * Looks up the texts of a widget tree in a fixed table of Turkish captions and puts the English
 * ones in their place. ApplyEnglishCaptionsIfActive reads the setting and passes the screen to
 * ApplyEnglishCaptions, which goes through buttons, labels, group boxes and tab bars in turn. A
 * text is replaced only when it equals a key completely; other texts stay as they are. The Turkish
 * texts are not kept, so the change cannot be undone from here.
 */
#include "englishcaptions.h"

#include "db/gateway.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QWidget>

namespace zadu {

const QHash<QString, QString> &mainScreenEnglishCaptions()
{
    // Built once, at the first call. Keys are compared letter by letter, including the & of the
    // shortcut and trailing blanks, which is why "Garson" stands here both with and without two
    // blanks after it. No English value is also a key, so a second run over the same screen
    // changes nothing.
    static const QHash<QString, QString> set = {
        {QStringLiteral("&Sipariş"), QStringLiteral("&Order")},
        {QStringLiteral("&Adisyon"), QStringLiteral("&Bill")},
        {QStringLiteral("&Kapat"), QStringLiteral("&Close")},
        {QStringLiteral("&Vazgeç"), QStringLiteral("&Cancel")},
        {QStringLiteral("&Opsiyonlar"), QStringLiteral("&Options")},
        {QStringLiteral("Sil"), QStringLiteral("Delete")},
        {QStringLiteral("A&zalt"), QStringLiteral("Decrea&se")},
        {QStringLiteral("A&rtır"), QStringLiteral("Inc&rease")},
        {QStringLiteral("Ek İstek"), QStringLiteral("Extras")},
        {QStringLiteral("İade"), QStringLiteral("Return")},
        {QStringLiteral("Ekle"), QStringLiteral("Add")},
        {QStringLiteral("Barkod Tanımla"), QStringLiteral("Define Barcode")},
        {QStringLiteral("Masa"), QStringLiteral("Table")},
        {QStringLiteral("Menü"), QStringLiteral("Menu")},
        {QStringLiteral("Garson"), QStringLiteral("Waiter")},
        {QStringLiteral("Garson  "), QStringLiteral("Waiter  ")},
        {QStringLiteral("Kasiyer"), QStringLiteral("Cashier")},
        {QStringLiteral("Kasa Hesap"), QStringLiteral("Till")},
        {QStringLiteral("Net Toplam"), QStringLiteral("Net Total")},
        {QStringLiteral("Happy Hour Devrede"), QStringLiteral("Happy Hour On")},
        {QStringLiteral("Lütfen Kartınızı Okutunuz"), QStringLiteral("Please Read Your Card")},
        {QStringLiteral("Önceki"), QStringLiteral("Previous")},
        {QStringLiteral("Sonraki"), QStringLiteral("Next")},
        {QStringLiteral("Kişi"), QStringLiteral("Persons")},
        {QStringLiteral("Hesap"), QStringLiteral("Account")},
        {QStringLiteral("Ser&vis"), QStringLiteral("Ser&vice")},
        {QStringLiteral("Satır İndirim"), QStringLiteral("Line Disc.")},
        {QStringLiteral("Satır İndirimi"), QStringLiteral("Line Discount")},
        {QStringLiteral("&İndirim"), QStringLiteral("&Discount")},
        {QStringLiteral("CASH ADİSYON"), QStringLiteral("CASH CHECK")},
        {QStringLiteral("Hepsi"), QStringLiteral("All")},
        {QStringLiteral("Yiyec."), QStringLiteral("Food")},
        {QStringLiteral("İçecek"), QStringLiteral("Drinks")},
        {QStringLiteral("Diğer"), QStringLiteral("Other")},
    };
    return set;
}

int ApplyEnglishCaptions(QWidget *root)
{
    if (!root)
        return 0;
    const QHash<QString, QString> &set = mainScreenEnglishCaptions();
    int replaced = 0;
    // Writes to out and counts only on a hit, so the loops below set a text only where there is
    // something to replace.
    auto english = [&](const QString &text, QString *out) {
        const auto it = set.constFind(text);
        if (it == set.constEnd())
            return false;
        *out = it.value();
        ++replaced;
        return true;
    };
    QString e;
    // findChildren goes down through all levels but leaves out root itself.
    for (QAbstractButton *b : root->findChildren<QAbstractButton *>())
        if (english(b->text(), &e))
            b->setText(e);
    for (QLabel *l : root->findChildren<QLabel *>())
        if (english(l->text(), &e))
            l->setText(e);
    for (QGroupBox *box : root->findChildren<QGroupBox *>())
        if (english(box->title(), &e))
            box->setTitle(e);
    // The tabs of a QTabWidget are reached here too, since it holds its QTabBar as a child.
    for (QTabBar *bar : root->findChildren<QTabBar *>())
        for (int i = 0; i < bar->count(); ++i)
            if (english(bar->tabText(i), &e))
                bar->setTabText(i, e);
    return replaced;
}

bool ApplyEnglishCaptionsIfActive(Gateway &g, QWidget *mainScreen)
{
    // Any value other than exactly "1" leaves the screen in Turkish. The result tells that the
    // setting was on, even if no caption matched.
    if (g.ReadSetting(QStringLiteral("DIL"), QStringLiteral("English Active"), QStringLiteral("0")) != QLatin1String("1"))
        return false;
    ApplyEnglishCaptions(mainScreen);
    return true;
}

} // namespace zadu
