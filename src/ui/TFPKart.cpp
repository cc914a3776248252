#include "TFPKart.h"

#include "TFCariKartlar.h"
#include "TFUyeOdemeAl.h"
#include "db/errors.h"
#include "db/gateway.h"
#include "login/passwords.h"
#include "login/session.h"
#include "payment/postings.h"
#include "screenhelpers.h"
#include "touchwidgets.h"
#include "userscreens.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace zadu {

TFPKart::TFPKart(Gateway &g, Session &s, ScreenRights &r, QWidget *parent)
    : TFStdList(g, s, r, QStringLiteral("Personel Kart"), QStringLiteral("MVX_CARI"), parent)
{
    setFields({{"CARIID", QStringLiteral("Cari No"), true, false},
               {"UNVANI", QStringLiteral("Ünvan")},
               {"KARTNO", QStringLiteral("Kart No")},
               {"KARTTURU", QStringLiteral("Kart Türü")},
               {"KLIMITI", QStringLiteral("Kredi Limiti")},
               {"ASIMORAN", QStringLiteral("Aşım  %"), false},
               {"CGRUBU", QStringLiteral("Cari Grubu")},
               {"ADRES1", QStringLiteral("Adres"), false},
               {"SEHIR", QStringLiteral("Şehir"), false},
               {"PKODU", QStringLiteral("Posta K."), false},
               {"ULKE", QStringLiteral("Ülke"), false},
               {"VD", QStringLiteral("Vergi Dairesi"), false},
               {"VDNO", QStringLiteral("Vergi No"), false},
               {"TEL1", QStringLiteral("Tel")},
               {"TEL2", QStringLiteral("Tel II"), false},
               {"CEPTEL", QStringLiteral("Cep Tel"), false},
               {"EMAIL", QStringLiteral("E Mail"), false},
               {"YETKILI", QStringLiteral("Yetkili"), false}});

    all_ = new QCheckBox(QStringLiteral("Tüm Kayıtları Göster"), this);
    all_->setObjectName(QStringLiteral("TumKayitlar"));
    setTouchFont(all_, 12);
    connect(all_, &QCheckBox::toggled, this, [this] {
        dataset().eFilter = listFilter();
        refreshList();
    });
    quickPayment_ = makeTouchButton(QStringLiteral("Hızlı Ödeme"), this, 160);
    quickPayment_->setObjectName(QStringLiteral("HizliOdeme"));
    connect(quickPayment_, &QPushButton::clicked, this, &TFPKart::quickPayment);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(all_);
    bottom->addStretch();
    bottom->addWidget(quickPayment_);
    static_cast<QBoxLayout *>(layout())->addLayout(bottom);
}

QString TFPKart::listFilter() const
{
    if (all_ && all_->isChecked())
        return QStringLiteral("TIP = 'CARI'");
    return QStringLiteral("TIP = 'CARI' AND KARTTURU IN ('PERSONEL', 'ODENMEZ', 'IKRAM', 'UYE')");
}

void TFPKart::prepareDataset(TDDSet &ds)
{
    ds.eFilter = listFilter();
    ds.eOrder = QStringLiteral("UNVANI");
}

void TFPKart::onNewRecord(TDDSet &ds)
{
    ds.setValue(QStringLiteral("CARIID"), gateway().NextCounter(QStringLiteral("CARI")));
    ds.setValue(QStringLiteral("TIP"), QStringLiteral("CARI"));
    ds.setValue(QStringLiteral("CGRUBU"), QStringLiteral("PERSONEL"));
}

bool TFPKart::storeEditedValues()
{
    dataset().setValue(QStringLiteral("ADISOYADI"), dataset().str(QStringLiteral("UNVANI")));
    return true;
}

bool TFPKart::beforeDelete()
{
    const int row = currentDatasetRow();
    if (row < 0)
        return false;
    dataset().seek(row);
    const qint64 account = dataset().value(QStringLiteral("CARIID")).toLongLong();
    bool movements = false;
    if (!runShowingErrors(
            gateway(), [&] { movements = AccountHasPostings(gateway(), account); },
            StopShown::ErrorBox, SqlShown::Reported))
        return false;
    if (movements) {
        gateway().ui().ShowError(QStringLiteral("İşlemleri Var Silinemez"));
        return false;
    }
    return TFStdList::beforeDelete();
}

void TFPKart::quickPayment()
{
    const int row = currentDatasetRow();
    if (row < 0 || dataset().isEmpty())
        return;
    dataset().seek(row);
    const qint64 account = dataset().value(QStringLiteral("CARIID")).toLongLong();
    runShowingErrors(
        gateway(),
        [&] {
            TFUyeOdemeAl d(gateway(), session(), account, this);
            d.exec();
        },
        StopShown::ErrorBox, SqlShown::Reported);
}

void OpenPersonelKart(Gateway &g, Session &session, QWidget *parent)
{
    if (!AskNamedPassword(g, QStringLiteral("Personel Cari Kart")))
        return;
    ScreenRights rights(g);
    TFPKart screen(g, session, rights, parent);
    OpenForm(&screen, rights, session, 0, QString());
}

} // namespace zadu
