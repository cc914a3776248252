#include "TFPKart.h"

#include "TFCariKartlar.h"
#include "TFMifareOku.h"
#include "devices/mifarecard.h"
#include "TFUyeOdemeAl.h"
#include "db/errors.h"
#include "db/gateway.h"
#include "login/passwords.h"
#include "login/session.h"
#include "loyalty/membercards.h"
#include "payment/postings.h"
#include "printing/printers.h"
#include "printing/reporttemplate.h"
#include "screenhelpers.h"
#include "touchwidgets.h"
#include "userscreens.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace zadu {

TFPKart::TFPKart(Gateway &g, Session &s, ScreenRights &r, QWidget *parent)
    : TFStdList(g, s, r, QStringLiteral("Personel Kart"), QStringLiteral("MVX_CARI"), parent)
{
    setFields({{"CARIID", QStringLiteral("Cari No"), true, false},
               {"UNVANI", QStringLiteral("Ünvan")},
               {"KARTNO", QStringLiteral("Kart No"), true, true, false, false, {}, true},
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
    payment_ = makeTouchButton(QStringLiteral("Ödeme"), this, 120);
    payment_->setObjectName(QStringLiteral("Odeme"));
    connect(payment_, &QPushButton::clicked, this, &TFPKart::payment);
    printCard_ = makeTouchButton(QStringLiteral("Cari Ya&z"), this, 130);
    printCard_->setObjectName(QStringLiteral("CariYaz"));
    printCard_->setVisible(false);
    connect(printCard_, &QPushButton::clicked, this, [this] { printCard(false); });
    printFolio_ = makeTouchButton(QStringLiteral("Folyo Ya&z"), this, 130);
    printFolio_->setObjectName(QStringLiteral("FolyoYaz"));
    printFolio_->setVisible(false);
    connect(printFolio_, &QPushButton::clicked, this, [this] { printCard(true); });
    read_ = makeTouchButton(QStringLiteral("Oku"), this, 120);
    read_->setObjectName(QStringLiteral("Oku"));
    read_->setVisible(false);
    connect(read_, &QPushButton::clicked, this, &TFPKart::armReader);
    readHint_ = new QLabel(this);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(all_);
    bottom->addWidget(read_);
    bottom->addWidget(readHint_);
    bottom->addStretch();
    bottom->addWidget(printCard_);
    bottom->addWidget(printFolio_);
    bottom->addWidget(payment_);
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

void TFPKart::payment()
{
    const int row = currentDatasetRow();
    if (row < 0 || dataset().isEmpty())
        return;
    dataset().seek(row);
    AccountPaymentEntry(gateway(), session(), dataset().value(QStringLiteral("CARIID")).toLongLong());
}

void TFPKart::setPrinting(Printing *printing)
{
    printing_ = printing;
    printCard_->setVisible(printing != nullptr);
    printFolio_->setVisible(printing != nullptr);
}

void TFPKart::printCard(bool folio)
{
    const int row = currentDatasetRow();
    if (!printing_ || row < 0 || dataset().isEmpty())
        return;
    dataset().seek(row);
    const qint64 account = dataset().value(QStringLiteral("CARIID")).toLongLong();
    runShowingErrors(
        gateway(),
        [&] {
            MemberCards cards(gateway());
            Rows card = cards.cardRow(account);
            if (card.isEmpty())
                StopOperation(QStringLiteral("Kart Bulunamadı; Başka Bir Terminalden Silinmiş Olabilir"));
            Rows lines = folio ? cards.folioRows(account) : cards.movements(account);
            PrintReportTemplate(gateway(), *printing_,
                                folio ? QStringLiteral("PersFolyo.LST") : QStringLiteral("Perscari.LST"),
                                &card, &lines, ResolveCheckPrinter(gateway(), session().department, QString()));
        },
        StopShown::ErrorBox, SqlShown::Reported);
}

void TFPKart::setCardReader(CardReader *reader)
{
    reader_ = reader;
    read_->setVisible(reader != nullptr);
    if (!reader)
        return;
    reader->setParent(this);
    connect(reader, &CardReader::cardRead, this, &TFPKart::cardRead);
    // The serial Mifare reader has its hidden window here too (Ctrl+Alt+M).
    if (auto *mifare = qobject_cast<MifareCardReader *>(reader))
        new TFMifareOku(mifare, this);
}

void TFPKart::armReader()
{
    if (!reader_ || currentDatasetRow() < 0)
        return;
    armed_ = true;
    readHint_->setText(QStringLiteral("Lütfen Kartı Okutunuz..."));
}

void TFPKart::cardRead(const QString &number)
{
    // A card shown to the reader without "Oku" changes nothing.
    if (!armed_)
        return;
    armed_ = false;
    readHint_->clear();
    const int row = currentDatasetRow();
    if (row < 0)
        return;
    dataset().seek(row);
    const qint64 account = dataset().value(QStringLiteral("CARIID")).toLongLong();
    if (MemberCards(gateway()).writeCardNumber(account, number)) {
        refreshList();
        selectDatasetRow(row);
    }
}

void OpenPersonelKart(Gateway &g, Session &session, QWidget *parent, std::unique_ptr<CardReader> reader,
                      Printing *printing)
{
    if (!AskNamedPassword(g, QStringLiteral("Personel Cari Kart")))
        return;
    ScreenRights rights(g);
    TFPKart screen(g, session, rights, parent);
    if (reader)
        screen.setCardReader(reader.release());
    screen.setPrinting(printing);
    OpenForm(&screen, rights, session, 0, QString());
}

} // namespace zadu
